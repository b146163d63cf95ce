#include "engine/Operations.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace numbrook {

const OperationFacts* operationOfCode(int code) {
    const auto found = std::find_if(kAllOperations.begin(), kAllOperations.end(),
                                    [code](const OperationFacts& op) { return op.code() == code; });
    return found == kAllOperations.end() ? nullptr : &*found;
}

const OperationFacts* operationOfSign(QChar sign) {
    const auto found = std::find_if(
        kAllOperations.begin(), kAllOperations.end(),
        [sign](const OperationFacts& op) { return sign == QLatin1Char(op.storedSign); });
    return found == kAllOperations.end() ? nullptr : &*found;
}

QChar unknownSign(const QString& signs) {
    for (const QChar sign : signs)
        if (!operationOfSign(sign))
            return sign;
    return {};
}

QString operationCodeList() {
    QStringList codes;
    for (const OperationFacts& op : kAllOperations)
        codes << QString::number(op.code());
    return codes.join(QStringLiteral(", "));
}

QString unknownOperationLine(const QString& sessionId, const QString& code) {
    return QStringLiteral("numbrook: the session %1 holds the operation code \"%2\", which names "
                          "no operation; it is left out")
        .arg(sessionId, code);
}

const WindowPlan& operationChoiceLayout() {
    static const WindowPlan plan = [] {
        std::vector<ChoiceBox> boxes;
        for (const OperationFacts& op : kAllOperations)
            boxes.push_back({QString::fromLatin1(op.boxName), QString::fromUtf8(op.caption)});
        return operationChoicePlan(boxes);
    }();
    return plan;
}

} // namespace numbrook
