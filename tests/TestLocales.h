#pragma once

// The locales the locale tests run under: C; de_DE and en_US, whose group separators
// ('.' and ',') must never show in a number; ps_AF, whose decimal separator U+066B takes
// two bytes in UTF-8. The build makes them into PAGINOR_TEST_LOCPATH from Debian's
// locale sources, so that they need not be generated on the machine.

#include <QByteArray>
#include <QLocale>
#include <QTest>

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace Testing {

struct TestLocale
{
    const char *name;
    QChar separator; // the C library's and Qt's alike
};

inline const TestLocale kTestLocales[] = {
    {"C", u'.'},
    {"de_DE.UTF-8", u','},
    {"en_US.UTF-8", u'.'},
    {"ps_AF.UTF-8", u'\u066b'},
};

// Points the C library at the test locales, for this process and the programs it starts,
// and checks that each is there with its separator; a locale it could not load would
// leave the C library's "C" in force and the test proving nothing.
inline void findTestLocales()
{
    qputenv("LOCPATH", PAGINOR_TEST_LOCPATH);
    for (const TestLocale &l : kTestLocales) {
        const locale_t loaded = newlocale(LC_ALL_MASK, l.name, locale_t(nullptr));
        QVERIFY2(loaded, l.name);
        const QString separator = QString::fromUtf8(nl_langinfo_l(RADIXCHAR, loaded));
        freelocale(loaded);
        QCOMPARE(separator, QString(l.separator));
        QCOMPARE(QLocale(QString::fromLatin1(l.name)).decimalPoint(), QString(l.separator));
    }
}

// While it lives, the C library's locale and Qt's default locale are the named one's, as
// in a program started with LC_ALL set to it.
class LocaleSwitch
{
public:
    explicit LocaleSwitch(const char *name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        loaded = std::setlocale(LC_ALL, name) != nullptr;
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~LocaleSwitch()
    {
        std::setlocale(LC_ALL, m_previous.constData());
        QLocale::setDefault(m_previousDefault);
    }
    LocaleSwitch(const LocaleSwitch &) = delete;
    LocaleSwitch &operator=(const LocaleSwitch &) = delete;

    bool loaded = false;

private:
    QByteArray m_previous;
    QLocale m_previousDefault;
};

} // namespace Testing
