// The window's own version, from the build: the one number of this program that does not
// come from the engine; with it the build's date and time and the maker's support address,
// which the build also names.
#include "window/menus/HelpMenuFamily.h"
#include "window/docks/SystemInfoFamily.h"

#ifndef KESK_VERSION
#error "the build names the version (KESK_VERSION)"
#endif
#ifndef KESK_BUILD_STAMP
#error "the build names its date and time (KESK_BUILD_STAMP)"
#endif
#ifndef KESK_SUPPORT_ADDRESS
#error "the build names the support address (KESK_SUPPORT_ADDRESS)"
#endif

QString HelpMenuFamily::OwnVersion() { return QStringLiteral(KESK_VERSION); }

QString SystemInfoFamily::BuildStamp() { return QStringLiteral(KESK_BUILD_STAMP); }

QString SystemInfoFamily::SupportAddress() { return QStringLiteral(KESK_SUPPORT_ADDRESS); }
