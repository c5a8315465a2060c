// Hints (tool tips) that follow ShowHint / ParentShowHint, as the window description sets them.
#pragma once

class QObject;
class QWidget;

namespace tk {

// A widget shows its hint (its toolTip) only while its effective ShowHint is on. A widget whose
// "ParentShowHint" property is unset or true takes its parent's setting; a window's own
// "ShowHint" property (default off) ends the chain.
bool EffectiveShowHint(const QWidget* widget);
// Gives a widget a hint setting of its own.
void SetShowHint(QWidget* widget, bool show);

// Lets a widget show its hint only while its effective ShowHint is on and it is enabled.
void InstallHintFilter(QObject* application);

} // namespace tk
