#ifndef GENERALTAB_H
#define GENERALTAB_H

#include <QColor>
#include <QWidget>

class QLabel;
class QSpinBox;

// The "Change Color" page of the wave options: eight colour rows with a
// swatch each, and the row height.
class GeneralTab : public QWidget
{
    Q_OBJECT

public:
    explicit GeneralTab(QWidget *parent = nullptr);

    static const int colorCount = 19;
    static const int rowCount = 8;

    QSpinBox *rowHeightBox = nullptr;
    QColor colors[colorCount];
    QLabel *swatches[rowCount] = {};

    // Which entry of colors row k (0-based) shows.
    static int colorEntryOfRow(int row);

public Q_SLOTS:
    void slotColorButton1();
    void slotColorButton2();
    void slotColorButton3();
    void slotColorButton4();
    void slotColorButton5();
    void slotColorButton6();
    void slotColorButton7();
    void slotColorButton8();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void chooseColor(int row);
};

#endif
