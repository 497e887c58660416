#pragma once

// What the window holds of a part, found by the file that holds it: the part in hand or
// the part parked in its tab behind another, whichever that file is. A drawing or a
// milling job is made of the file and asks here what the part now is.

class MainWindow;
class QString;

// The part's overall size in mm as Properties gives it: measured by its session, in hand
// or parked in its tab, else by the engine's build record beside the file when that
// record is of the file as it is now. False when nothing has measured it.
bool HeldPartSize(const MainWindow& window, const QString& file, double (&sizeMm)[3]);

// Whether the window holds the part of this file as it no longer stands in the file:
// edited since the file was exported or opened, whether or not the edit has been saved.
bool HeldPartChanged(const MainWindow& window, const QString& file);

// The material the part of this file is made of as the window holds it, in hand or
// parked in its tab behind another (a drawing's tab in front parks its part); empty
// when the window holds no part of the file or the part names no material.
QString HeldPartMaterial(const MainWindow& window, const QString& file);
