/*
 * Serves pupils' practice sessions to a Qt table view, one row per session, with the cells as text
 * ready to read. Rows come in through setRows, which replaces the list, or addRows, which extends
 * it; data then turns a cell into words through shownText and its helpers. Text is made afresh on
 * each request, so nothing formatted is stored beside the rows. Sorting doesn't touch the rows
 * held here: sort records the wanted order and emits sortRequested, and whoever listens has to
 * supply the rows in that order.
 */
#include "progress/SessionTableModel.h"

#include "engine/NumberText.h"
#include "engine/Operations.h"
#include "engine/Score.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <array>

namespace numbrook {

namespace {

// A negative duration counts as zero. Hours aren't wrapped into days, so they may take more than
// two digits: 3725 seconds give 01:02:05, and 360000 give 100:00:00.
QString durationText(qint64 seconds) {
    const qint64 s = std::max<qint64>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The history keeps one plain sign per operation; the window shows the signs the cards show,
// so that a teacher reads the same X and ÷ the pupil saw.
QString cardSigns(const QString& storedSigns) {
    // A sign that operationOfSign doesn't know is left out rather than shown raw, so the text may
    // hold fewer signs than were stored.
    QStringList signs;
    for (const QChar stored : storedSigns)
        if (const OperationFacts* facts = operationOfSign(stored))
            signs << QString::fromUtf16(facts->cardSign).trimmed();
    return signs.join(QLatin1Char(' '));
}

// Uses the fewest digits that still read back as the same double, with the locale's decimal sign,
// so 0.1 doesn't turn into a long tail of digits.
QString localNumber(double value) {
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString shownText(const SessionRow& row, int column) {
    switch (column) {
    case kSessionId:
        return row.id;
    case kFinished: {
        // A time that can't be parsed is shown just as it was stored, so the cell still tells the
        // reader something.
        const QDateTime finished = utcFromText(row.finishedUtc);
        return finished.isValid() ? QLocale().toString(finished.toLocalTime(), QLocale::ShortFormat)
                                  : row.finishedUtc;
    }
    case kPupil:
        // A name of nothing but spaces counts as no name.
        return row.pupil.trimmed().isEmpty() ? noNameLabel() : row.pupil.trimmed();
    case kComputer:
        return row.host;
    case kOperations:
        return cardSigns(row.operations);
    // A practice deals the problems due, of any size: it has no range of its own.
    case kSmallest:
        return row.practice ? QCoreApplication::translate("numbrook::ProgressQueries", "practice")
                            : localNumber(row.smallest);
    case kLargest:
        return row.practice ? QString() : localNumber(row.largest);
    case kAsked:
        return QLocale().toString(row.asked);
    case kRight:
        return QLocale().toString(row.right);
    case kPercentage:
        // The row holds a percentage out of 100 while percentText is handed a fraction: 85 goes in
        // as 0.85.
        return percentText(row.percentage / 100);
    case kGrade:
        // The history keeps the grade as the results screen's English source text; a sentence
        // shows in the chosen language, a letter as it is.
        return QCoreApplication::translate("numbrook::Score", row.grade.toUtf8().constData());
    case kTime:
        return durationText(row.elapsedSeconds);
    case kCompleted:
        return row.finished
                   ? QCoreApplication::translate("numbrook::ProgressQueries", "yes")
                   : QCoreApplication::translate("numbrook::ProgressQueries", "no, left early");
    case kPractice:
        return row.practice ? QCoreApplication::translate("numbrook::ProgressQueries", "practice")
                            : QString();
    default:
        return {};
    }
}

} // namespace

SessionTableModel::SessionTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset makes views drop their selection and every index they hold, so this suits a whole new
// list; addRows keeps them.
void SessionTableModel::setRows(QList<SessionRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void SessionTableModel::addRows(QList<SessionRow> rows) {
    // With no rows the last index below would fall before the first, a range beginInsertRows
    // doesn't accept.
    if (rows.isEmpty())
        return;
    const int first = static_cast<int>(rows_.size());
    // The range is inclusive and must be announced before the list grows: 50 rows added to 100 are
    // 100 to 149.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.append(std::move(rows));
    endInsertRows();
}

int SessionTableModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children; only the invisible root has rows, as Qt expects of a table.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SessionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant SessionTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return shownText(rows_.at(index.row()), index.column());
}

QVariant SessionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A first click sorts the newest sessions, and the smallest numbers, first.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return static_cast<int>(section == kFinished ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Looked up by column number, so the order here must match the column constants. The macro
    // only marks the texts for translation; they are translated at each call below.
    static const std::array<const char*, kColumnCount> headers{
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Id"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Finished"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Pupil"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Computer"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Operations"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "From"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "To"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Asked"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Right"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Percent"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Grade"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Time"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Complete"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Kind")};
    if (section < 0 || section >= kColumnCount)
        return {};
    return QCoreApplication::translate("numbrook::SessionTableModel",
                                       headers[static_cast<std::size_t>(section)]);
}

void SessionTableModel::sort(int column, Qt::SortOrder order) {
    // The view asks again for the order it shows (when sorting is switched on, or the indicator
    // set): only a change is read.
    if (column < 0 || column >= kColumnCount || (column == sortColumn_ && order == sortOrder_))
        return;
    // Stored before the signal goes out, so a listener that leads the view to ask for the same
    // order again doesn't set off a second read.
    sortColumn_ = column;
    sortOrder_ = order;
    Q_EMIT sortRequested(column, order);
}

} // namespace numbrook
