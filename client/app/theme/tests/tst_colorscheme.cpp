/*
 * Checks the generated colour tables through the meta-object, by role name, the way QML reads
 * them. One test compares a few roles of both schemes with exact values; the other walks over
 * every property, so a role added to VERDAN_COLOR_ROLES is covered without a new row here.
 */
#include "colorscheme.h"

#include <QMetaProperty>
#include <QTest>

namespace {

const ColorScheme &schemeNamed(const QString &name) {
    return name == QLatin1String("dark") ? ColorScheme::dark() : ColorScheme::light();
}

QColor role(const ColorScheme &scheme, const char *name) {
    const QMetaObject &meta = ColorScheme::staticMetaObject;
    const int index = meta.indexOfProperty(name);
    // A misspelt role gives an invalid colour, so the calling test fails on isValid() and prints
    // the role's name.
    if (index < 0)
        return {};
    return meta.property(index).readOnGadget(&scheme).value<QColor>();
}

} // namespace

class ColorSchemeTest : public QObject {
    Q_OBJECT

private slots:
    // Values as printed by tools/material-colors/generate.mjs for the seed #3B5BDB.
    void roleMatchesGenerator_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QRgb>("argb");

        QTest::newRow("light primary") << "light" << QByteArray("primary") << QRgb(0xff4f5b92);
        QTest::newRow("light onSurfaceVariant")
            << "light" << QByteArray("onSurfaceVariant") << QRgb(0xff45464f);
        QTest::newRow("light outlineVariant")
            << "light" << QByteArray("outlineVariant") << QRgb(0xffc6c5d0);
        QTest::newRow("dark primary") << "dark" << QByteArray("primary") << QRgb(0xffb8c3ff);
        QTest::newRow("dark surface") << "dark" << QByteArray("surface") << QRgb(0xff121318);
    }

    void roleMatchesGenerator() {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, role);
        QFETCH(QRgb, argb);

        // The :: reaches the helper function, as QFETCH has made a local variable called role.
        const QColor color = ::role(schemeNamed(scheme), role.constData());
        QVERIFY2(color.isValid(), role.constData());
        QCOMPARE(color.rgba(), argb);
    }

    // A role declared but missing from the generated table would silently be an invalid colour.
    void everyRoleIsFilled_data() {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }

    void everyRoleIsFilled() {
        QFETCH(QString, scheme);
        const ColorScheme &colors = schemeNamed(scheme);
        const QMetaObject &meta = ColorScheme::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            const QColor color = property.readOnGadget(&colors).value<QColor>();
            // A default-made QColor is invalid but reports alpha 255, so the alpha test alone
            // would let an unfilled role through; it is there for colours that are not opaque.
            QVERIFY2(color.isValid() && color.alpha() == 255, property.name());
        }
    }
};

QTEST_GUILESS_MAIN(ColorSchemeTest)
#include "tst_colorscheme.moc"
