#pragma once

#include <QString>

class MainWindow;

// Why the scan command of this name cannot act in the window now (empty: it can), in the
// words the scan panel and its mirrors show; asking never makes the panel.
QString ScanCommandReason(const MainWindow& window, const QString& name);
