// The spectrum display: red bars of the levels a search found, over frequency, with a
// pointer read-out (level in S units, frequency) and red markers on the plot's edges.
// Its own menu: Options (Print, Clear) and Help. Prints itself on one page.
//
// Coordinates are device-independent pixels of the area below the menu, so the
// layout is the same at 100 % and scales whole on high-density screens.
#pragma once

#include "spectrumscale.h"

#include <QWidget>

#include <memory>
#include <vector>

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
    void ClearSpectrum();
    // The band plan's region for the read-out's service (1-3; 0 shows none).
    void setBandRegion(int region) { m_region = region; }
    // The print dialog, then one page.
    void Print();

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
    void paint(QPainter &painter, bool printing) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void addMenu();
    void updatePlot();

    SpectrumGeometry m_geometry;
    SweepScale m_scale;
    int m_fullScale;
    std::vector<int16_t> m_columnLevels;
    bool m_sweepReady = false;
    std::string m_title;
    std::string m_modeStep;
    PointerReadOut m_readOut;
    int m_pointerY = 0;
    int m_region = 0;
    QMenuBar *m_menu = nullptr;
    std::unique_ptr<QPrinter> m_printer;
};
