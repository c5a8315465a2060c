// The open-picture dialog's detail view with columns as wide as what they show.
#pragma once

class QTreeView;

namespace picture::client {

// Widens or narrows every column of view to its contents each time its file system model has
// read a folder and each time the view is shown (the player may switch to the detail view
// after the folder was read, when a hidden view could not measure its rows). A view without a
// file system model is left alone.
void KeepColumnsFitted(QTreeView* view);

} // namespace picture::client
