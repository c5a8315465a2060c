// What assistive technology learns of a string grid: a table of its cells, the header rows as
// column headers, each cell's text as the grid shows it, the selected rows as selected.
#pragma once

namespace tk {

// Registers the grid's accessible table with Qt; a grid calls it when it is made. Calling it
// again does nothing.
void InstallGridAccessibility();

} // namespace tk
