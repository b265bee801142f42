// The spectrum display: red bars of the levels a search found, over frequency, with a
// pointer read-out (level in S units, frequency) and red markers on the plot's edges.
// Its own menu: Options (Print, Clear, Peak Hold, History, the two exports) and Help.
// Prints itself on one page. Peak hold marks the highest bar of every column since
// Clear; the history is a waterfall below the bars on the same frequency axis, one
// row per five seconds, newest on top. A click on a bar asks to tune there.
//
// Coordinates are device-independent pixels of the area below the menu, so the
// layout is the same at 100 % and scales whole on high-density screens.
#pragma once

#include "spectrumhistory.h"
#include "spectrumscale.h"

#include <QWidget>

#include <memory>
#include <vector>

class QImage;
class QMenuBar;
class QPainter;
class QPrinter;

class TSpectrumWnd final : public QWidget
{
    Q_OBJECT
public:
    // layout 0: inside the owner at (10, 10); 1 and 2: a window of its own owned by
    // `owner`, at (34, 72) and (54, 92) from the owner's corner.
    TSpectrumWnd(QWidget *owner, int layout, int H, int W, ReceiverModel model);
    ~TSpectrumWnd() override;

    // A search begins: range and captions from the bank. Without a bank nothing
    // changes, the read-out included.
    void BeginSweep(const SweepBank &bank, bool clear);
    void AddPoint(double frequencyMHz, int level);
    // The same at a time in ms since the epoch (the history's clock).
    void AddPoint(double frequencyMHz, int level, int64_t timeMs);
    void ClearSpectrum();
    // The band plan's region for the read-out's service (1-3; 0 shows none).
    void setBandRegion(int region) { m_region = region; }
    // The print dialog, then one page.
    void Print();

    void setPeakHold(bool on);
    bool peakHold() const { return m_peakHold; }
    // Shows or hides the waterfall; the window grows by its height.
    void setHistoryShown(bool on);
    bool historyShown() const { return m_historyShown; }
    const SpectrumHistory &history() const { return m_history; }

    // The drawing as a PNG file, the levels as CSV; false (and a message) on failure.
    bool exportPicture(const QString &path);
    bool exportData(const QString &path);
    // The drawing without the menu, as exported.
    QImage picture() const;

    bool SweepReady() const { return m_sweepReady; }
    const std::vector<int16_t> &ColumnLevels() const { return m_columnLevels; }
    const SweepScale &scale() const { return m_scale; }
    const SpectrumGeometry &geometry() const { return m_geometry; }
    const std::string &titleText() const { return m_title; }
    const std::string &modeStepText() const { return m_modeStep; }
    const PointerReadOut &readOut() const { return m_readOut; }
    // Top of the drawing area: the height of the menu bar.
    int plotOrigin() const;

    // Draws the display; `printing` leaves out the dark panel and dashes the frame.
    // `area`: the part to draw, in plot coordinates; empty for all of it.
    void paint(QPainter &painter, bool printing, const QRect &area = QRect()) const;

Q_SIGNALS:
    // A click on a bar: the frequency of the hit that drew it.
    void tuneRequested(double frequencyMHz);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void addMenu();
    void updatePlot();
    void updateColumn(int j);
    void fitSize();
    int drawingHeight() const;
    void paintHistory(QPainter &painter) const;

    SpectrumGeometry m_geometry;
    SweepScale m_scale;
    int m_fullScale;
    std::vector<int16_t> m_columnLevels;
    std::vector<double> m_columnHits;  // MHz of the last hit of each column, 0 for none
    bool m_sweepReady = false;
    std::string m_title;
    std::string m_modeStep;
    PointerReadOut m_readOut;
    int m_pointerY = 0;
    SpectrumHistory m_history;
    bool m_peakHold = false;
    bool m_historyShown = false;
    int m_region = 0;
    QMenuBar *m_menu = nullptr;
    int m_plotOrigin = 0;
    std::unique_ptr<QPrinter> m_printer;
};
