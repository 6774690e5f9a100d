#pragma once
// The point tables of the linearisation window (PoleLnTb, PoleKPoln in
// Definice.h).

// Forgets every point of the linearisation table.
void EmptyPoleLnTb();
// Forgets every point of the cold-junction table.
void EmptyPoleKPoln();
