#pragma once

class QWidget;

// What assistive technology sees of a window, through Qt's accessibility
// interfaces. The window exposes only the controls that are shown: hidden
// controls stay out of the tree. Buttons are named by their accessible
// names (which the program sets for the tiles) or their captions, report
// whether they are pressed, and can be pressed while enabled; a moved
// button is announced as a change of place and of name.
namespace accessibility {

// Makes windows and their buttons answer through this program's interfaces.
// Qt makes a control's interface the first time it is asked for (setting a
// button's text is enough) and keeps it for the control's life, so this must
// come before any window makes its controls. Once per application.
void installFactory();

// Before the window makes its controls: the window shows assistive
// technology its shown controls only.
void expose(QWidget &window);

} // namespace accessibility
