// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Answers a modal dialog from the test: the step runs once the dialog is shown.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace tavo::test {

template <typename Dialog, typename Step> void WhenModal(Step step) {
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        step(dialog);
    });
}

} // namespace tavo::test
