#pragma once
// Installs the QMessageBox handler behind ShowMessageBox.
void InstallWidgetMessageBoxes();
