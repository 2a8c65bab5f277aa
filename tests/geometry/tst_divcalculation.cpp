// The DIV that typearea's DIV=calc chooses, without typearea: a table recorded from pdflatex
// with KOMA-Script (four fonts at 10, 11 and 12 pt and TeX Gyre Cursor at 10 pt, on four papers
// with and without binding allowance) and the rule's limits. tests/app/tst_divfromfont holds the
// program against typearea run live.

#include <QTest>

#include "DivCalculation.h"
#include "DivConstruction.h"
#include "TestSupport.h"
#include "Units.h"

using namespace Geometry;

namespace {

// One measured case: what typearea was given and the DIV it answered. The rows of kRecorded fill
// the members by position, and several neighbours share a type, so a reordering here would move
// numbers into the wrong member without a compile error.
struct Recorded
{
    // Serves only to name the test row. The rule learns about the font through the two alphabet
    // widths and the leading.
    const char *font;
    int fontSize;               // the class option in TeX points
    int width, height, binding; // millimetres
    // "abcdefghijklmnopqrstuvwxyz" and "ABCDEFGHIJKLMNOPQRSTUVWXYZ" in TeX points, as
    // \settowidth has them
    long double lowercase, uppercase;
    // The expected result. It does not run one way with the paper: lmodern at 12 pt has 9 on 210 x
    // 297, 16 on 176 x 250, 15 on 170 x 240 and 13 on 148 x 210, so a new row has to be measured
    // and cannot be estimated from its neighbours.
    int div;
};

// clang-format off
const Recorded kRecorded[] = {
        {"lmodern", 10, 210, 297, 0, 127.58365L, 186.1806L, 7},
        {"lmodern", 10, 210, 297, 8, 127.58365L, 186.1806L, 7},
        {"lmodern", 10, 148, 210, 0, 127.58365L, 186.1806L, 15},
        {"lmodern", 10, 148, 210, 8, 127.58365L, 186.1806L, 15},
        {"lmodern", 10, 176, 250, 0, 127.58365L, 186.1806L, 9},
        {"lmodern", 10, 176, 250, 8, 127.58365L, 186.1806L, 9},
        {"lmodern", 10, 170, 240, 0, 127.58365L, 186.1806L, 10},
        {"lmodern", 10, 170, 240, 8, 127.58365L, 186.1806L, 10},
        {"lmodern", 11, 210, 297, 0, 139.70395L, 203.86757L, 8},
        {"lmodern", 11, 210, 297, 8, 139.70395L, 203.86757L, 8},
        {"lmodern", 11, 148, 210, 0, 139.70395L, 203.86757L, 14},
        {"lmodern", 11, 148, 210, 8, 139.70395L, 203.86757L, 14},
        {"lmodern", 11, 176, 250, 0, 139.70395L, 203.86757L, 12},
        {"lmodern", 11, 176, 250, 8, 139.70395L, 203.86757L, 12},
        {"lmodern", 11, 170, 240, 0, 139.70395L, 203.86757L, 13},
        {"lmodern", 11, 170, 240, 8, 139.70395L, 203.86757L, 13},
        {"lmodern", 12, 210, 297, 0, 149.87892L, 218.6965L, 9},
        {"lmodern", 12, 210, 297, 8, 149.87892L, 218.6965L, 9},
        {"lmodern", 12, 148, 210, 0, 149.87892L, 218.6965L, 13},
        {"lmodern", 12, 148, 210, 8, 149.87892L, 218.6965L, 13},
        {"lmodern", 12, 176, 250, 0, 149.87892L, 218.6965L, 16},
        {"lmodern", 12, 176, 250, 8, 149.87892L, 218.6965L, 16},
        {"lmodern", 12, 170, 240, 0, 149.87892L, 218.6965L, 15},
        {"lmodern", 12, 170, 240, 8, 149.87892L, 218.6965L, 15},
        {"tgpagella", 10, 210, 297, 0, 132.86989L, 178.55994L, 7},
        {"tgpagella", 10, 210, 297, 8, 132.86989L, 178.55994L, 7},
        {"tgpagella", 10, 148, 210, 0, 132.86989L, 178.55994L, 15},
        {"tgpagella", 10, 148, 210, 8, 132.86989L, 178.55994L, 15},
        {"tgpagella", 10, 176, 250, 0, 132.86989L, 178.55994L, 10},
        {"tgpagella", 10, 176, 250, 8, 132.86989L, 178.55994L, 10},
        {"tgpagella", 10, 170, 240, 0, 132.86989L, 178.55994L, 11},
        {"tgpagella", 10, 170, 240, 8, 132.86989L, 178.55994L, 11},
        {"tgpagella", 11, 210, 297, 0, 145.49237L, 195.52293L, 8},
        {"tgpagella", 11, 210, 297, 8, 145.49237L, 195.52293L, 8},
        {"tgpagella", 11, 148, 210, 0, 145.49237L, 195.52293L, 14},
        {"tgpagella", 11, 148, 210, 8, 145.49237L, 195.52293L, 14},
        {"tgpagella", 11, 176, 250, 0, 145.49237L, 195.52293L, 13},
        {"tgpagella", 11, 176, 250, 8, 145.49237L, 195.52293L, 13},
        {"tgpagella", 11, 170, 240, 0, 145.49237L, 195.52293L, 16},
        {"tgpagella", 11, 170, 240, 8, 145.49237L, 195.52293L, 16},
        {"tgpagella", 12, 210, 297, 0, 159.44391L, 214.27191L, 10},
        {"tgpagella", 12, 210, 297, 8, 159.44391L, 214.27191L, 10},
        {"tgpagella", 12, 148, 210, 0, 159.44391L, 214.27191L, 13},
        {"tgpagella", 12, 148, 210, 8, 159.44391L, 214.27191L, 13},
        {"tgpagella", 12, 176, 250, 0, 159.44391L, 214.27191L, 16},
        {"tgpagella", 12, 176, 250, 8, 159.44391L, 214.27191L, 16},
        {"tgpagella", 12, 170, 240, 0, 159.44391L, 214.27191L, 15},
        {"tgpagella", 12, 170, 240, 8, 159.44391L, 214.27191L, 15},
        {"tgtermes", 10, 210, 297, 0, 118.93L, 172.92001L, 6},
        {"tgtermes", 10, 210, 297, 8, 118.93L, 172.92001L, 6},
        {"tgtermes", 10, 148, 210, 0, 118.93L, 172.92001L, 12},
        {"tgtermes", 10, 148, 210, 8, 118.93L, 172.92001L, 12},
        {"tgtermes", 10, 176, 250, 0, 118.93L, 172.92001L, 8},
        {"tgtermes", 10, 176, 250, 8, 118.93L, 172.92001L, 8},
        {"tgtermes", 10, 170, 240, 0, 118.93L, 172.92001L, 8},
        {"tgtermes", 10, 170, 240, 8, 118.93L, 172.92001L, 8},
        {"tgtermes", 11, 210, 297, 0, 130.22812L, 189.34721L, 7},
        {"tgtermes", 11, 210, 297, 8, 130.22812L, 189.34721L, 7},
        {"tgtermes", 11, 148, 210, 0, 130.22812L, 189.34721L, 14},
        {"tgtermes", 11, 148, 210, 8, 130.22812L, 189.34721L, 14},
        {"tgtermes", 11, 176, 250, 0, 130.22812L, 189.34721L, 10},
        {"tgtermes", 11, 176, 250, 8, 130.22812L, 189.34721L, 10},
        {"tgtermes", 11, 170, 240, 0, 130.22812L, 189.34721L, 11},
        {"tgtermes", 11, 170, 240, 8, 130.22812L, 189.34721L, 11},
        {"tgtermes", 12, 210, 297, 0, 142.716L, 207.504L, 8},
        {"tgtermes", 12, 210, 297, 8, 142.716L, 207.504L, 8},
        {"tgtermes", 12, 148, 210, 0, 142.716L, 207.504L, 13},
        {"tgtermes", 12, 148, 210, 8, 142.716L, 207.504L, 13},
        {"tgtermes", 12, 176, 250, 0, 142.716L, 207.504L, 13},
        {"tgtermes", 12, 176, 250, 8, 142.716L, 207.504L, 13},
        {"tgtermes", 12, 170, 240, 0, 142.716L, 207.504L, 15},
        {"tgtermes", 12, 170, 240, 8, 142.716L, 207.504L, 15},
        {"tgheros", 10, 210, 297, 0, 127.25996L, 175.82997L, 7},
        {"tgheros", 10, 210, 297, 8, 127.25996L, 175.82997L, 7},
        {"tgheros", 10, 148, 210, 0, 127.25996L, 175.82997L, 15},
        {"tgheros", 10, 148, 210, 8, 127.25996L, 175.82997L, 15},
        {"tgheros", 10, 176, 250, 0, 127.25996L, 175.82997L, 9},
        {"tgheros", 10, 176, 250, 8, 127.25996L, 175.82997L, 9},
        {"tgheros", 10, 170, 240, 0, 127.25996L, 175.82997L, 10},
        {"tgheros", 10, 170, 240, 8, 127.25996L, 175.82997L, 10},
        {"tgheros", 11, 210, 297, 0, 139.34933L, 192.53357L, 8},
        {"tgheros", 11, 210, 297, 8, 139.34933L, 192.53357L, 8},
        {"tgheros", 11, 148, 210, 0, 139.34933L, 192.53357L, 14},
        {"tgheros", 11, 148, 210, 8, 139.34933L, 192.53357L, 14},
        {"tgheros", 11, 176, 250, 0, 139.34933L, 192.53357L, 12},
        {"tgheros", 11, 176, 250, 8, 139.34933L, 192.53357L, 12},
        {"tgheros", 11, 170, 240, 0, 139.34933L, 192.53357L, 13},
        {"tgheros", 11, 170, 240, 8, 139.34933L, 192.53357L, 13},
        {"tgheros", 12, 210, 297, 0, 152.71196L, 210.99597L, 9},
        {"tgheros", 12, 210, 297, 8, 152.71196L, 210.99597L, 9},
        {"tgheros", 12, 148, 210, 0, 152.71196L, 210.99597L, 13},
        {"tgheros", 12, 148, 210, 8, 152.71196L, 210.99597L, 13},
        {"tgheros", 12, 176, 250, 0, 152.71196L, 210.99597L, 16},
        {"tgheros", 12, 176, 250, 8, 152.71196L, 210.99597L, 16},
        {"tgheros", 12, 170, 240, 0, 152.71196L, 210.99597L, 15},
        {"tgheros", 12, 170, 240, 8, 152.71196L, 210.99597L, 15},
        {"tgcursor", 10, 210, 297, 0, 156.0L, 156.0L, 9},
        {"tgcursor", 10, 210, 297, 8, 156.0L, 156.0L, 9},
        {"tgcursor", 10, 148, 210, 0, 156.0L, 156.0L, 15},
        {"tgcursor", 10, 148, 210, 8, 156.0L, 156.0L, 15},
        {"tgcursor", 10, 176, 250, 0, 156.0L, 156.0L, 18},
        {"tgcursor", 10, 176, 250, 8, 156.0L, 156.0L, 18},
        {"tgcursor", 10, 170, 240, 0, 156.0L, 156.0L, 17},
        {"tgcursor", 10, 170, 240, 8, 156.0L, 156.0L, 17},
};
// clang-format on

// KOMA-Script's leading for its standard body sizes.
long double leadingTexPoints(int fontSize)
{
    // The table holds 10, 11 and 12 pt only, so the default branch is the 12 pt case. A row in
    // another size needs a case of its own, or it would be tested with 14.5 pt.
    switch (fontSize) {
    case 10:
        return 12.0L;
    case 11:
        return 13.6L;
    default:
        return 14.5L;
    }
}

// The single way from both tests into calculateDiv. Paper sides come in millimetres and pass
// unchanged, while the three type measures come in TeX points, as TeX reports them, and are
// converted: a leading of 12 pt becomes about 4.22 mm, an alphabet of 118.93 pt about 41.80 mm.
int ruleFor(long double width, long double height, long double lowercase, long double uppercase,
            long double leading)
{
    // All five inputs are plain long doubles, so naming the fields keeps a width from landing in a
    // height. C++ wants the designators in the order in which the struct declares its fields.
    return calculateDiv({.paperWidth = width,
                         .paperHeight = height,
                         .lowercaseAlphabet = millimetresFromTexPoints(lowercase),
                         .uppercaseAlphabet = millimetresFromTexPoints(uppercase),
                         .leading = millimetresFromTexPoints(leading)});
}

} // namespace

// Two data-driven tests. QTest pairs each slot with the one of the same name ending in _data and
// runs it once per row added there, so renaming one of a pair means renaming the other.
class TestDivCalculation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ruleLimits_data();
    void ruleLimits();
    void recordedTypearea_data();
    void recordedTypearea();
};

// Each row drives the rule to one of its ends: the height instead of the width deciding, the floor
// of 4, a good line wider than the paper, the upper cap. The cap's row expects the constant
// itself, so it follows when kLargestDiv changes.
void TestDivCalculation::ruleLimits_data()
{
    // QTest checks the type of every value against its column. The literals below therefore need
    // their L, since a bare 140.0 is a double, and the expected DIV stays a plain int.
    QTest::addColumn<long double>("width");
    QTest::addColumn<long double>("height");
    QTest::addColumn<long double>("lowercase"); // TeX points
    QTest::addColumn<long double>("uppercase"); // TeX points
    QTest::addColumn<long double>("leading");   // TeX points
    QTest::addColumn<int>("div");

    // Recorded from typearea, TeX Gyre Termes at 10 pt (and \linespread{2}) on a short page:
    // the width's DIV leaves no room for the head, the height chooses.
    QTest::addRow("the head and foot hold a short page back")
        << 140.0L << 150.0L << 118.93L << 172.92001L << 12.0L << 10;
    // Only the leading differs from the row before, so the fall from 10 to 6 is its doing alone.
    // One stripe of the 150 mm height, which is the top margin, grows from 15 mm to 25 mm.
    QTest::addRow("double leading holds it back further")
        << 140.0L << 150.0L << 118.93L << 172.92001L << 24.0L << 6;
    // The font is the one that gets DIV 6 on 210 x 297 in the table. The margins use up three
    // stripes, so 4 is the smallest DIV that leaves any text: here one stripe of 100 mm out of
    // 400.
    QTest::addRow("a wide page stops at DIV 4")
        << 400.0L << 500.0L << 118.93L << 172.92001L << 12.0L << 4;
    // The same font measures and leading scaled by 0.4, for instance 118.93 to 47.572 and 12 to
    // 4.8, on A4. The floor is thus reached by shrinking the type as well as by widening the
    // paper.
    QTest::addRow("a tiny font does too") << 210.0L << 297.0L << 47.572L << 69.168L << 4.8L << 4;
    // A good line of 142 mm: stripes of 5 mm, 100 mm / 5 mm.
    QTest::addRow("a line wider than the page leaves stripes of 5 mm")
        << 100.0L << 400.0L << 150.0L << 200.0L << 12.0L << 20;
    // Paginor constructs no more stripes than its largest DIV.
    QTest::addRow("a tall page stops at the largest DIV")
        << 200.0L << 2000.0L << 200.0L << 260.0L << 12.0L << kLargestDiv;
}

void TestDivCalculation::ruleLimits()
{
    // QFETCH looks a column up by the variable's name and type, so these declarations have to
    // match the addColumn calls above.
    QFETCH(long double, width);
    QFETCH(long double, height);
    QFETCH(long double, lowercase);
    QFETCH(long double, uppercase);
    QFETCH(long double, leading);
    QFETCH(int, div);
    QCOMPARE(ruleFor(width, height, lowercase, uppercase, leading), div);
}

void TestDivCalculation::recordedTypearea_data()
{
    // The only column is an index into kRecorded; the test reads the rest from the table, so a new
    // member of Recorded needs no new column.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kRecorded)); ++i) {
        const Recorded &r = kRecorded[i];
        // The binding has to be part of the name, as the rows come in pairs that differ in nothing
        // else, such as "lmodern 10pt 210x297 BCOR 0" and "lmodern 10pt 210x297 BCOR 8".
        QTest::addRow("%s %dpt %dx%d BCOR %d", r.font, r.fontSize, r.width, r.height, r.binding)
            << i;
    }
}

void TestDivCalculation::recordedTypearea()
{
    QFETCH(int, row);
    const Recorded &r = kRecorded[row];
    // The binding is left out on purpose of the comparison: the rule gets the full paper width,
    // and each pair of rows with 0 and 8 mm expects the same DIV. For tgtermes at 11 pt on 210 x
    // 297 the leading is 13.6 pt and both rows expect 7.
    QCOMPARE(ruleFor(r.width, r.height, r.lowercase, r.uppercase, leadingTexPoints(r.fontSize)),
             r.div);
}

// The moc output included after this line defines the meta-object through which QTest finds the
// slots. It needs the class already declared, so it stays below it.
PAGINOR_TEST_MAIN_CORE(TestDivCalculation)
#include "tst_divcalculation.moc"
