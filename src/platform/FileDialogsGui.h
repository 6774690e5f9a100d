#pragma once
// Installs the QFileDialog handler behind RunFileDialog.
void InstallWidgetFileDialogs();
