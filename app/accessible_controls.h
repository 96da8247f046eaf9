#pragma once
// What assistive tools (a screen reader, through AT-SPI) learn about the main window: an
// accessible name and description for every control, and fitting roles for the two
// controls that are plain widgets to the toolkit: the canvas, and the progress bar, whose
// value they can read and follow. The two picture buttons show their names to the mouse
// as tooltips, having no text to show.

class MainWindow;

// Names and describes the window and every control in it. Labels keep their text as their
// name, so the label that shows the run's progress is read as it changes; group boxes keep
// their title.
void DescribeForAssistiveTools(MainWindow& window);
