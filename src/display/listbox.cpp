#include "listbox.h"

#include "interaction.h"
#include "latin1text.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace {
// Lines are ASCII bytes; anything else (a pasted or foreign file's bytes) is shown
// byte for byte rather than dropped.
QString display(const std::string &line)
{
    // An empty line is drawn as one space so that it keeps a line's height.
    if (line.empty())
        return QStringLiteral(" ");
    return Latin1Text(line);
}
} // namespace

QFont TODListBox::listFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

TODListBox::TODListBox(QWidget *parent, int id)
    : QAbstractScrollArea(parent)
{
    if (id >= 0)
        ui::SetControlId(this, id);
    setFont(listFont());
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills every pixel it is given; opaque, a scroll moves the pixels
    // instead of repainting the whole view.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_followLater.setSingleShot(true);
    connect(&m_followLater, &QTimer::timeout, this, &TODListBox::followFocus);
    m_repaintLater.setSingleShot(true);
    connect(&m_repaintLater, &QTimer::timeout, this, &TODListBox::repaintDirtyRows);
    m_lines->addObserver(this);
    changeEvent(nullptr);
}

TODListBox::~TODListBox()
{
    m_lines->removeObserver(this);
}

void TODListBox::setLines(DocumentLines *lines)
{
    DocumentLines *next = lines ? lines : &m_own;
    if (next == m_lines)
        return;
    if (m_batch)
        m_lines->endBatch();
    m_lines->removeObserver(this);
    m_lines = next;
    m_lines->addObserver(this);
    if (m_batch)
        m_lines->beginBatch();
    linesReset();
}

void TODListBox::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::FontChange) {
        const QFontMetrics metrics(font());
        // Text extent plus two pixels, as every line is measured.
        m_rowHeight = metrics.height() + 2;
        m_charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
        m_fixedPitch = QFontInfo(font()).fixedPitch();
        m_widthOfLength.clear();
        verticalScrollBar()->setSingleStep(1);
        horizontalScrollBar()->setSingleStep(m_charWidth);
        updateScrollBars();
    }
    if (event)
        QAbstractScrollArea::changeEvent(event);
}

int TODListBox::lineWidth(const std::string &line)
{
    // Every line of a Get is measured as it comes in. In a fixed-pitch font all
    // printable ASCII characters have one advance, so such a line's width follows from
    // its length and is measured once per length.
    constexpr std::size_t longest = 1024;
    const bool plain = m_fixedPitch && line.size() < longest
        && std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (!plain)
        return QFontMetrics(font()).horizontalAdvance(display(line)) + 2;
    const std::size_t length = std::max<std::size_t>(line.size(), 1);  // empty: one space
    if (length >= m_widthOfLength.size())
        m_widthOfLength.resize(length + 1, -1);
    int &width = m_widthOfLength[length];
    if (width < 0)
        width = QFontMetrics(font()).horizontalAdvance(display(line)) + 2;
    return width;
}

void TODListBox::measure(const std::string &line)
{
    const int width = lineWidth(line);
    if (width > m_widest) {
        m_widest = width;
        updateScrollBars();
    }
}

void TODListBox::lineInserted(int index)
{
    measure(m_lines->line(index));
    updateScrollBars();
    // Only the rows from the new one down move: a Get appends below the view, where
    // nothing visible changes but the scroll bar.
    updateRows(index, count() - 1);
    Q_EMIT selectionChanged();
}

void TODListBox::lineChanged(int index)
{
    measure(m_lines->line(index));
    updateRow(index);
    Q_EMIT selectionChanged();
}

void TODListBox::lineRemoved(int index)
{
    updateScrollBars();
    // The rows below moved up one, and the last row's place is empty now.
    updateRows(index, count());
    Q_EMIT selectionChanged();
}

void TODListBox::linesReset()
{
    // The widest width stays: clearing the list does not shrink the horizontal range.
    for (const std::string &line : m_lines->lines())
        m_widest = std::max(m_widest, lineWidth(line));
    updateScrollBars();
    if (!m_batch)
        updateAll();
    Q_EMIT selectionChanged();
}

void TODListBox::selectionFlagsChanged(int first, int last)
{
    updateRows(first, last);
    Q_EMIT selectionChanged();
}

void TODListBox::focusMoved(int from, int to, bool selecting)
{
    // The focus itself is not drawn; a line the logic selects is followed.
    Q_UNUSED(from);
    if (selecting)
        follow(to);
}

int TODListBox::SetSelIndexes(const std::vector<int> &indexes, bool select, bool all)
{
    return m_lines->setSelectedIndexes(indexes, select, all);
}

std::vector<std::string> TODListBox::GetSelStrings(int maxCount, int maxLength) const
{
    return m_lines->selectedTexts(maxCount, maxLength);
}

void TODListBox::RedrawItem(int index)
{
    updateRow(index);
}

void TODListBox::setBatchUpdate(bool on)
{
    if (on == m_batch)
        return;
    m_batch = on;
    if (on) {
        m_lines->beginBatch();
        return;
    }
    m_lines->endBatch();
    updateScrollBars();
    updateAll();
}

void TODListBox::updateRow(int index)
{
    updateRows(index, index);
}

void TODListBox::updateRows(int first, int last)
{
    // One row past the last is the place a removed line left empty.
    if (m_batch || first < 0 || first > count())
        return;
    if (m_byUser) {
        if (updateRowsNow(first, last))
            m_paintPending = true;
        return;
    }
    // Each posted update wakes the thread and paints; at 9600 baud a transfer changes
    // a row every exchange. A paint already on its way takes the rows along for free.
    const bool quiet = !m_rowsPainted.isValid() || m_rowsPainted.elapsed() >= RepaintIntervalMs;
    if (m_paintPending || (quiet && !m_repaintLater.isActive())) {
        if (updateRowsNow(first, last) && !m_paintPending) {
            m_rowsPainted.start();
            m_paintPending = true;
        }
        return;
    }
    m_dirtyFirst = m_dirtyFirst < 0 ? first : std::min(m_dirtyFirst, first);
    m_dirtyLast = std::max(m_dirtyLast, last);
    // At 9600 baud an item takes about 60 ms: a repaint every few items reads as well as
    // one per item, and waking a timer for each cost as much as the paint.
    if (++m_dirtyChanges >= RepaintChanges && quiet) {
        repaintDirtyRows();
        return;
    }
    if (!m_repaintLater.isActive())
        m_repaintLater.start(int(std::max<qint64>(0, RepaintLatestMs - m_rowsPainted.elapsed())));
}

bool TODListBox::updateRowsNow(int first, int last)
{
    last = std::min(last, count());
    const int value = verticalScrollBar()->value();
    const int top = (first - value) * m_rowHeight;
    const int bottom = (last - value + 1) * m_rowHeight;
    if (first > last || bottom <= 0 || top >= viewport()->height())
        return false;
    viewport()->update(0, top, viewport()->width(), bottom - top);
    return true;
}

void TODListBox::repaintDirtyRows()
{
    const int first = m_dirtyFirst;
    const int last = m_dirtyLast;
    m_dirtyFirst = m_dirtyLast = -1;
    m_dirtyChanges = 0;
    m_repaintLater.stop();
    m_rowsPainted.start();
    if (first >= 0 && !m_batch && updateRowsNow(first, last))
        m_paintPending = true;
}

void TODListBox::updateAll()
{
    // Paints every row: what waited for the timer goes along.
    m_repaintLater.stop();
    m_dirtyFirst = m_dirtyLast = -1;
    m_dirtyChanges = 0;
    m_paintPending = true;
    viewport()->update();
}

void TODListBox::updateScrollBars()
{
    if (m_batch)
        return;
    const int rows = visibleRows();
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setRange(0, std::max(0, count() - rows));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, m_widest - viewport()->width()));
}

int TODListBox::visibleRows() const
{
    return std::max(1, viewport()->height() / m_rowHeight);
}

void TODListBox::ensureVisible(int index)
{
    if (index < 0 || index >= count())
        return;
    m_followLater.stop();
    updateScrollBars();
    QScrollBar *bar = verticalScrollBar();
    if (index < bar->value())
        scrollTo(index);
    else if (index >= bar->value() + visibleRows())
        scrollTo(index - visibleRows() + 1);
}

void TODListBox::scrollTo(int top)
{
    verticalScrollBar()->setValue(top);
    m_followed.start();
}

void TODListBox::follow(int index)
{
    if (index < 0 || index >= count())
        return;
    updateScrollBars();
    const int top = verticalScrollBar()->value();
    const int rows = visibleRows();
    if (index >= top && index < top + rows)
        return;
    // Only the next page is a walk down the list; a jump is shown at once.
    if (index < top || index >= top + 2 * rows) {
        ensureVisible(index);
        return;
    }
    if (m_followed.isValid() && m_followed.elapsed() < FollowIntervalMs) {
        // The selection is off the view for a moment; the timer catches up with it.
        if (!m_followLater.isActive())
            m_followLater.start(int(FollowIntervalMs - m_followed.elapsed()));
        return;
    }
    m_followLater.stop();
    scrollTo(index);  // the line at the top: the page below it needs no scroll
}

void TODListBox::followFocus()
{
    const int focus = m_lines->focus();
    if (focus < 0 || focus >= count())
        return;
    updateScrollBars();
    const int top = verticalScrollBar()->value();
    if (focus < top)
        ensureVisible(focus);
    else if (focus >= top + visibleRows())
        scrollTo(focus);
}

QSize TODListBox::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return {70 * m_charWidth + frame + verticalScrollBar()->sizeHint().width() + 4,
            20 * m_rowHeight + frame + horizontalScrollBar()->sizeHint().height()};
}

void TODListBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TODListBox::scrollContentsBy(int dx, int dy)
{
    // Moves what is drawn and paints only the rows that come into view: the arrow keys
    // and a drag scroll a row at a time, and repainting every visible row each time
    // cost more than the scroll.
    viewport()->scroll(dx, dy * m_rowHeight);
}

int TODListBox::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const int row = verticalScrollBar()->value() + y / m_rowHeight;
    return row < count() ? row : -1;
}

void TODListBox::paintEvent(QPaintEvent *event)
{
    m_paintPending = false;
    QPainter painter(viewport());
    const QPalette &pal = palette();
    const QRect area = event->rect();
    painter.fillRect(area, pal.base());
    painter.setFont(font());

    const int first = verticalScrollBar()->value() + std::max(0, area.top()) / m_rowHeight;
    const int last = std::min(count() - 1, verticalScrollBar()->value() + area.bottom() / m_rowHeight);
    const int left = -horizontalScrollBar()->value();
    const int ascent = painter.fontMetrics().ascent();
    const std::vector<std::string> &lines = m_lines->lines();
    for (int row = first; row <= last; ++row) {
        const int top = (row - verticalScrollBar()->value()) * m_rowHeight;
        const QRect rect(0, top, viewport()->width(), m_rowHeight);
        const bool sel = m_lines->isSelected(row);
        // A selected line is drawn inverted: the text colour as background.
        if (sel)
            painter.fillRect(rect, pal.text());
        painter.setPen(sel ? pal.base().color() : pal.text().color());
        painter.setClipRect(rect);
        painter.drawText(left + 1, top + 1 + ascent, display(lines[std::size_t(row)]));
        if (m_annotate) {
            if (!sel)
                painter.setPen(pal.placeholderText().color());
            painter.drawText(left + 1 + m_annotationColumn * m_charWidth, top + 1 + ascent, display(annotation(row)));
        }
        painter.setClipping(false);
    }
}

void TODListBox::setAnnotation(int column, Annotation annotate)
{
    m_annotate = std::move(annotate);
    m_annotationColumn = column;
    if (m_annotate)  // room to scroll to the column's text
        m_widest = std::max(m_widest, (column + 40) * m_charWidth);
    updateScrollBars();
    viewport()->update();
}

std::string TODListBox::annotation(int index) const
{
    return m_annotate && index >= 0 && index < count() ? m_annotate(m_lines->line(index)) : std::string();
}

void TODListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int row = rowAt(int(event->position().y()));
    if (row < 0)
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const QScopedValueRollback byUser(m_byUser, true);
    DocumentLines &lines = *m_lines;
    if (mods & Qt::ShiftModifier) {
        lines.selectRange(lines.anchor() < 0 ? row : lines.anchor(), row, mods & Qt::ControlModifier);
    } else if (mods & Qt::ControlModifier) {
        lines.toggleSelected(row);
        lines.setAnchor(row);
    } else {
        lines.selectRange(row, row, false);
        lines.setAnchor(row);
    }
    lines.setFocus(row);
}

void TODListBox::mouseMoveEvent(QMouseEvent *event)
{
    DocumentLines &lines = *m_lines;
    if (!(event->buttons() & Qt::LeftButton) || lines.anchor() < 0)
        return;
    int row = rowAt(int(event->position().y()));
    if (event->position().y() < 0)
        row = std::max(0, verticalScrollBar()->value() - 1);
    else if (row < 0)
        row = std::min(count() - 1, verticalScrollBar()->value() + visibleRows());
    if (row < 0 || row == lines.focus())
        return;
    // Scrolled first: the rows are repainted where they end up.
    ensureVisible(row);
    const QScopedValueRollback byUser(m_byUser, true);
    lines.selectRange(lines.anchor(), row, event->modifiers() & Qt::ControlModifier);
    lines.setFocus(row);
}

void TODListBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void TODListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = rowAt(int(event->position().y()));
    if (event->button() == Qt::LeftButton && row >= 0)
        Q_EMIT lineActivated(row);
}

void TODListBox::moveFocusTo(int index, Qt::KeyboardModifiers mods)
{
    if (count() == 0)
        return;
    index = std::clamp(index, 0, count() - 1);
    ensureVisible(index);
    const QScopedValueRollback byUser(m_byUser, true);
    DocumentLines &lines = *m_lines;
    if (mods & Qt::ShiftModifier) {
        if (lines.anchor() < 0)
            lines.setAnchor(lines.focus() < 0 ? index : lines.focus());
        lines.selectRange(lines.anchor(), index, mods & Qt::ControlModifier);
    } else if (!(mods & Qt::ControlModifier)) {
        lines.selectRange(index, index, false);
        lines.setAnchor(index);
    }
    lines.setFocus(index);
}

void TODListBox::keyPressEvent(QKeyEvent *event)
{
    const int page = std::max(1, visibleRows() - 1);
    const int focus = m_lines->focus();
    const int at = focus < 0 ? 0 : focus;
    const Qt::KeyboardModifiers mods = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Up: moveFocusTo(at - 1, mods); break;
    case Qt::Key_Down: moveFocusTo(focus < 0 ? 0 : at + 1, mods); break;
    case Qt::Key_PageUp: moveFocusTo(at - page, mods); break;
    case Qt::Key_PageDown: moveFocusTo(at + page, mods); break;
    case Qt::Key_Home: moveFocusTo(0, mods); break;
    case Qt::Key_End: moveFocusTo(count() - 1, mods); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focus >= 0 && focus < count())
            Q_EMIT lineActivated(focus);
        break;
    case Qt::Key_Space:
        // The focus may stand after the last line, where there is nothing to toggle.
        if (focus >= 0 && focus < count() && (mods & Qt::ControlModifier)) {
            const QScopedValueRollback byUser(m_byUser, true);
            m_lines->toggleSelected(focus);
            m_lines->setAnchor(focus);
            break;
        }
        [[fallthrough]];
    default:
        // Delete, Shift+Insert and the rest are the frame's accelerators.
        QAbstractScrollArea::keyPressEvent(event);
    }
}
