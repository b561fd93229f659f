#pragma once

#include "support/waitfor.h"

#include <QAction>
#include <QSize>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

// Whether a toolbar keeps every button on it, read from what it shows: a button behind the
// extension button has an action that is visible and a button that is not.
namespace ToolbarFit {

// The buttons (by their actions' names) the toolbar means to show but has put behind its
// extension button; separators do not count.
inline QStringList HiddenButtons(const QToolBar* bar) {
    QStringList hidden;
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            const QWidget* button = bar->widgetForAction(action);
            if (button == nullptr || !button->isVisible()) {
                hidden << action->objectName();
            }
        }
    }
    return hidden;
}

// Waits for the toolbar to lay itself out and says which buttons, if any, stayed behind the
// extension button.
inline ::testing::AssertionResult EveryButtonShows(const QToolBar* bar, int timeoutMs = 2000) {
    if (WaitFor([bar] { return HiddenButtons(bar).isEmpty(); }, timeoutMs)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "behind the extension button: "
           << HiddenButtons(bar).join(QStringLiteral(", ")).toStdString();
}

// What a sample button must show beside its picture once the window has its size.
enum class Caption { Either, Beside };

// The shown window at `size`: every button of `bar` lies on it, and `sample` keeps `tip` as
// its tool tip whether or not its caption had to give way; with Caption::Beside its caption
// shows beside its picture (the room is there for it).
inline ::testing::AssertionResult EveryButtonShowsAt(QWidget& window, const QToolBar* bar,
                                                     QSize size, QAction* sample,
                                                     const QString& tip,
                                                     Caption caption = Caption::Either) {
    window.resize(size);
    if (auto shown = EveryButtonShows(bar); !shown) {
        return shown;
    }
    const auto* button = qobject_cast<const QToolButton*>(bar->widgetForAction(sample));
    if (button == nullptr) {
        return ::testing::AssertionFailure() << "the sample is no button of the toolbar";
    }
    if (button->toolTip() != tip) {
        return ::testing::AssertionFailure() << "tool tip \"" << button->toolTip().toStdString()
                                             << "\", not \"" << tip.toStdString() << "\"";
    }
    if (caption == Caption::Beside && button->toolButtonStyle() != Qt::ToolButtonTextBesideIcon) {
        return ::testing::AssertionFailure() << "the caption gave way with room for it";
    }
    return ::testing::AssertionSuccess();
}

} // namespace ToolbarFit
