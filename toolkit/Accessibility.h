// What assistive technology learns of the toolkit's own controls: a picture control is a
// graphic, a gauge a read-only progress bar told in words, and either is named by its
// accessible name or, failing that, by its hint.
#pragma once

namespace tk {

// Registers the toolkit's accessible interfaces with Qt; the controls call it when they are
// first made, so no program has to remember to. Calling it again does nothing.
void InstallAccessibility();

} // namespace tk
