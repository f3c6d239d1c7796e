#pragma once

#include <QProxyStyle>

// The application style with menu shortcuts written in this platform's key names (KeyNames): Qt calls the
// Super key "Meta", which no Linux keyboard is labelled with.
class MenuStyle final : public QProxyStyle {
    Q_OBJECT

public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

    // A menu item's text with Qt's shortcut text (after the tab) in the platform's words.
    static QString withPlatformKeys(const QString& text);
};
