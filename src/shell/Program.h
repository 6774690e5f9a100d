#pragma once
// The program's entry and the pieces of it that tests run on their own.

#include <QStringList>

// Creates the ten windows, once each, in their fixed order.
void CreateForms();
void DestroyForms();

// Stages 1 to 3 of the start-up.
void StartUp();

// Loads every argument whose extension is ".qdf" (any case), in order.
void LoadCommandLineFiles(const QStringList& arguments);

// The whole program: returns its exit code.
int RunTavro02(int argc, char* argv[]);
