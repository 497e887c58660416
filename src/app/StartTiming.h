#pragma once

class MainWindow;

// With KESK_TIMING set, says on standard error when the window is first on screen
// ("KESK_TIMING window-mapped N ms") and when the first frame that draws a part has
// reached the screen ("KESK_TIMING part-on-screen N ms"), each in milliseconds since
// the start: what a person waits for a part given on the command line. Call once the
// window is shown, before the part is opened.
void SayStartMilestones(MainWindow& window);
