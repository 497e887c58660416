#pragma once

class QString;

// Keeps the file at path as a source of the project in dir: its copy goes under the
// project's "assist/sources" folder and its entry into that folder's index, with the
// path as its origin. A file kept already (the same bytes) is kept once. False with a
// sentence when the file cannot be read or kept.
bool KeepSource(const QString& dir, const QString& path, QString& why);
