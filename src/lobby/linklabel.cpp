// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Clickable statics, their targets, the resource images and the hand cursor.
#include "lobby/linklabel.h"

#include "resources/resourceids.h"

#include <QAccessibleWidget>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>

namespace tavo {

namespace {

// A screen reader sees a link it can follow, as a click does.
class CLinkAccessible : public QAccessibleWidget {
public:
    explicit CLinkAccessible(CLinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<const QLabel*>(widget())->text()
                                      : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        // A link whose setting is missing shows nothing, and is nothing to follow.
        s.invisible = s.invisible || static_cast<const QLabel*>(widget())->text().isEmpty();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            emit static_cast<CLinkLabel*>(widget())->clicked();
    }
};

QAccessibleInterface* LinkFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("tavo::CLinkLabel") && object && object->isWidgetType())
        return new CLinkAccessible(static_cast<CLinkLabel*>(object));
    return nullptr;
}

} // namespace

CLinkLabel::CLinkLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(LinkFactory);
        return true;
    }();
    (void)installed;
    setTextFormat(Qt::PlainText);
    setText(text);
}

void CLinkLabel::mousePressEvent(QMouseEvent* event) {
    // Accepting the press is what makes the release come here rather than to the dialog.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

QUrl LinkTarget(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return {};
    return url;
}

QPixmap ResourcePixmap(int id, const QWidget* widget) {
    // The @2x file carries a device pixel ratio of 2 by its name, so it draws in the 1x size.
    return QPixmap(res::ResourcePath(id, widget->devicePixelRatioF() > 1.0 ? 2 : 1));
}

QCursor HandCursor(const QWidget* widget) {
    // The hot spot is in device-independent pixels, so it holds for both images.
    return QCursor(ResourcePixmap(res::kCursorHand, widget), res::kCursorHandHotX, res::kCursorHandHotY);
}

} // namespace tavo
