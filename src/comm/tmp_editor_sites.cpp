/*
 * Three TMainForm members with empty bodies; ShowConfigOnForm always returns false.
 */
#include "shell/MainForm.h"
void TMainForm::ApplyModelCapabilities(int, int) {}
bool TMainForm::ShowConfigOnForm() { return false; }
void TMainForm::ShowInfoPage() {}
