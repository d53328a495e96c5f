#ifndef WAVEDIALOG_H
#define WAVEDIALOG_H

#include <QDialog>

class QTabWidget;

// "Wave Option": colour choices for the waveform viewer.
class WaveDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WaveDialog(QWidget *parent = nullptr);

    QTabWidget *tabs = nullptr;

Q_SIGNALS:
    void signalOK();

public Q_SLOTS:
    void slotAccept();
};

#endif
