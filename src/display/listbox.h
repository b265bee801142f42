// The list of every document view: one text line per channel, bank or item, drawn in
// a fixed-pitch font, with extended (shift/control) multiple selection. Only the
// visible rows are painted, so documents of thousands of lines stay quick.
//
// It shows a DocumentLines: the logic edits those, and the list repaints the rows
// they say changed. Clicks and keys select through them too.
#pragma once

#include "documentlines.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class TODListBox final : public QAbstractScrollArea, private DocumentLines::Observer
{
    Q_OBJECT
public:
    explicit TODListBox(QWidget *parent = nullptr, int id = -1);
    ~TODListBox() override;

    // The lines shown: the list's own until it is given others, which must outlive it
    // (or be taken back with setLines(nullptr) first).
    DocumentLines &lines() { return *m_lines; }
    const DocumentLines &lines() const { return *m_lines; }
    void setLines(DocumentLines *lines);

    // Applies the state to each listed index; all lines when `indexes` is empty and
    // `all` is set. Returns how many indexes were accepted.
    int SetSelIndexes(const std::vector<int> &indexes, bool select, bool all = false);
    // The selected lines in index order, each cut to maxLength, at most maxCount of them.
    std::vector<std::string> GetSelStrings(int maxCount, int maxLength) const;
    void RedrawItem(int index);

    // Widest line drawn or measured so far, in pixels; it never shrinks.
    int widestWidth() const { return m_widest; }
    int rowHeight() const { return m_rowHeight; }
    // Room for a 70-character line and twenty lines: a new view opens readable.
    QSize sizeHint() const override;
    // Scrolls so that the line is visible.
    void ensureVisible(int index);
    // A selection walking down the list (a transfer selects each item in turn) is
    // followed a page at a time and at most every FollowIntervalMs: scrolling one row
    // per item cost more than the exchange. Anything else scrolls at once.
    static constexpr int FollowIntervalMs = 100;
    // Suspends repaints while many lines change (loading, undo, sorting): the lines
    // tell nothing until it ends, then the list is repainted once.
    void setBatchUpdate(bool on);
    // Rows that keep changing (a transfer redraws one or two per item) are repainted
    // together, at most every RepaintIntervalMs, and then once RepaintChanges changes
    // have waited or RepaintLatestMs have passed since the last repaint; the first
    // change after a quiet spell and the last of a run are always shown.
    static constexpr int RepaintIntervalMs = 100;
    static constexpr int RepaintChanges = 8;
    static constexpr int RepaintLatestMs = 250;

    // A column drawn after each line at character `column`, dimmed, from what
    // `annotate` says of the line: shown only, never part of the line's text (copies,
    // files and prints leave it out). An empty function removes it.
    using Annotation = std::function<std::string(const std::string &line)>;
    void setAnnotation(int column, Annotation annotate);
    // What the column shows beside a line; empty without one.
    std::string annotation(int index) const;

    // The fixed-pitch font of the lists: DejaVu Sans Mono, else the system fixed font.
    static QFont listFont();

Q_SIGNALS:
    void lineActivated(int index);  // double-click or Return on a line
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    // DocumentLines::Observer
    void lineInserted(int index) override;
    void lineChanged(int index) override;
    void lineRemoved(int index) override;
    void linesReset() override;
    void selectionFlagsChanged(int first, int last) override;
    void focusMoved(int from, int to, bool selecting) override;

    int count() const { return m_lines->count(); }
    int rowAt(int y) const;
    void measure(const std::string &line);
    int lineWidth(const std::string &line);
    int visibleRows() const;
    void follow(int index);
    void followFocus();
    void scrollTo(int top);
    void updateScrollBars();
    void updateRow(int index);
    void updateRows(int first, int last);
    bool updateRowsNow(int first, int last);
    void repaintDirtyRows();
    void updateAll();
    void moveFocusTo(int index, Qt::KeyboardModifiers modifiers);

    DocumentLines m_own;
    DocumentLines *m_lines = &m_own;
    bool m_byUser = false;  // a click or key is changing the lines: shown at once
    int m_widest = 0;
    int m_rowHeight = 1;
    int m_charWidth = 1;
    bool m_fixedPitch = false;
    std::vector<int> m_widthOfLength;  // fixed pitch, printable ASCII: width by length, -1 unknown
    QElapsedTimer m_followed;          // since the last scroll that followed the selection
    QTimer m_followLater;
    QElapsedTimer m_rowsPainted;  // since rows changed after a quiet spell or were last flushed
    QTimer m_repaintLater;
    int m_dirtyFirst = -1;  // rows waiting for m_repaintLater, first to last
    int m_dirtyLast = -1;
    int m_dirtyChanges = 0;  // changes waiting for m_repaintLater
    bool m_paintPending = false;  // an update is posted and not yet painted
    bool m_batch = false;
    Annotation m_annotate;
    int m_annotationColumn = 0;
};
