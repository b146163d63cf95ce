#include "engine/CsvFormat.h"

#include <QTest>

using namespace numbrook;

class CsvFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textCells_data();
    void textCells();
    void numberCells_data();
    void numberCells();
    void rowsAreCommaSeparatedAndEndInCrLf();
};

void CsvFormatTest::textCells_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Ada"
                           << "Ada";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma") << "Lovelace, Ada"
                           << "\"Lovelace, Ada\"";
    QTest::newRow("quote") << "Ada \"the first\""
                           << "\"Ada \"\"the first\"\"\"";
    QTest::newRow("line feed") << "Ada\nByron"
                               << "\"Ada\nByron\"";
    QTest::newRow("carriage return inside") << "Ada\rByron"
                                            << "\"Ada\rByron\"";
    // Spreadsheets in German and French locales split on semicolons, quoted or not: the part
    // after one is a cell of its own there, read as a formula when it starts like one.
    QTest::newRow("semicolon") << "Lovelace; Ada"
                               << "\"Lovelace; Ada\"";
    QTest::newRow("semicolon before a formula") << ";=1+1"
                                                << "\";'=1+1\"";
    QTest::newRow("semicolons around a formula") << "Ada;+1;@A1;-2"
                                                 << "\"Ada;'+1;'@A1;'-2\"";
    QTest::newRow("semicolon before a blank and a formula") << "Ada; =1"
                                                            << "\"Ada; =1\"";
    QTest::newRow("line feed before a formula") << "Ada\n=1+1"
                                                << "\"Ada\n'=1+1\"";
    QTest::newRow("carriage return before a formula") << "Ada\r\n@A1"
                                                      << "\"Ada\r\n'@A1\"";
    QTest::newRow("semicolon alone") << ";"
                                     << "\";\"";
    QTest::newRow("formula with a semicolon") << "=SUM(A1;A2)"
                                              << "\"'=SUM(A1;A2)\"";
    QTest::newRow("at with a semicolon and a quote") << "@x;\"y\""
                                                     << "\"'@x;\"\"y\"\"\"";
    QTest::newRow("non-Latin") << QStringLiteral("Зоя 李") << QStringLiteral("Зоя 李");
    QTest::newRow("formula") << "=1+2"
                             << "'=1+2";
    QTest::newRow("plus") << "+5"
                          << "'+5";
    QTest::newRow("minus, a problem") << "-3 + 4"
                                      << "'-3 + 4";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    QTest::newRow("tab") << "\tx"
                         << "'\tx";
    QTest::newRow("leading carriage return") << "\rx"
                                             << "\"'\rx\"";
    QTest::newRow("formula with a comma") << "=HYPERLINK(\"a\",\"b\")"
                                          << "\"'=HYPERLINK(\"\"a\"\",\"\"b\"\")\"";
    QTest::newRow("equals later is harmless") << "a=b"
                                              << "a=b";
    QTest::newRow("apostrophe first is left") << "'quoted"
                                              << "'quoted";
}

void CsvFormatTest::textCells() {
    QFETCH(QString, text);
    QTEST(csvCell(CsvCell(text)), "written");
}

void CsvFormatTest::numberCells_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("written");
    QTest::newRow("whole") << 42.0 << "42";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative, no apostrophe") << -17.0 << "-17";
    QTest::newRow("fraction") << 0.1 << "0.1";
    QTest::newRow("negative fraction") << -2.5 << "-2.5";
    QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("large") << 998001.0 << "998001";
}

void CsvFormatTest::numberCells() {
    QFETCH(double, number);
    QTEST(csvCell(CsvCell(number)), "written");
}

void CsvFormatTest::rowsAreCommaSeparatedAndEndInCrLf() {
    QCOMPARE(csvRow({QStringLiteral("a,b"), 3.0, QString(), QStringLiteral("-x")}),
             QStringLiteral("\"a,b\",3,,'-x\r\n"));
    QCOMPARE(csvRow({QStringLiteral("a;=1+1"), 2.0}), QStringLiteral("\"a;'=1+1\",2\r\n"));
    QCOMPARE(csvRow({}), QStringLiteral("\r\n"));
}

QTEST_APPLESS_MAIN(CsvFormatTest)
#include "tst_csvformat.moc"
