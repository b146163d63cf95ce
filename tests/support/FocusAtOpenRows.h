#pragma once

#include <QString>
#include <QTest>

namespace numbrook::testing {

// Which control has the focus as each window opens: the first of its focus order. One table
// for the offscreen tests and for the real desktops.
inline void addFocusAtOpenRows() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focus");
    // Not its welcome line, a button by design that does nothing: the banner, which draws no
    // focus frame and which a screen reader names.
    QTest::newRow("welcome screen: the banner") << "startfrm"
                                                << "Picture2";
    QTest::newRow("operation choice: NEXT") << "Form6"
                                            << "Command1";
    QTest::newRow("drill: EXIT") << "Form1"
                                 << "Command3D6";
    QTest::newRow("results: NEXT") << "Form3"
                                   << "Panel3D1";
    QTest::newRow("about box: OK") << "AboutBox"
                                   << "Cmd_OK";
}

} // namespace numbrook::testing
