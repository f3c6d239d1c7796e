#pragma once

#include <QTranslator>

// Keeps key names in the words printed on the keys ("Ctrl+Alt+Up"), whatever language Qt's own texts are in:
// Qt translates some key names and not others, which shows menus with "Ctrl+위" beside "Ctrl+Down". Installed
// after Qt's translations, it answers for key names only and leaves every other text to them.
class KeyNameTranslator final : public QTranslator {
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
