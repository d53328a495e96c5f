#ifndef USERANSWERS_H
#define USERANSWERS_H

// Answers the menus, dialogs and message boxes that come up while a test
// drives the main window, one after the other, as a user would: a menu entry
// is clicked, a dialog's fields are typed into and OK is pressed, a message
// box is read and its button pressed.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "addlib.h"

class UserAnswers : public QObject
{
public:
    UserAnswers()
    {
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, &UserAnswers::poll);
        timer.start();
    }

    // The next menu: click the entry with this text.
    void menu(const QString &entry)
    {
        steps << [entry](QWidget *w) {
            auto *menu = qobject_cast<QMenu *>(w);
            if (!menu)
                return false;
            for (QAction *action : menu->actions()) {
                if (action->text() == entry) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                    return true;
                }
            }
            menu->close();
            return true;
        };
    }

    // The next "Add Library" dialog: type the name and folder, press OK.
    void addLibrary(const QString &name, const QString &folder)
    {
        steps << [name, folder](QWidget *w) {
            auto *dialog = qobject_cast<AddLib *>(w);
            if (!dialog)
                return false;
            dialog->nameEdit->clear();
            QTest::keyClicks(dialog->nameEdit, name);
            dialog->locationEdit->clear();
            QTest::keyClicks(dialog->locationEdit, folder);
            QTest::mouseClick(dialog->okButton, Qt::LeftButton);
            return true;
        };
    }

    // The next file dialog: choose the path.
    void file(const QString &path)
    {
        steps << [path](QWidget *w) {
            auto *files = qobject_cast<QFileDialog *>(w);
            if (!files)
                return false;
            files->selectFile(path);
            QMetaObject::invokeMethod(files, "accept");
            return true;
        };
    }

    // The next message box: keep "text|informative" in boxes, press the
    // button with this text.
    void messageBox(const QString &button)
    {
        steps << [this, button](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return false;
            boxes << box->text() + "|" + box->informativeText();
            for (QAbstractButton *b : box->buttons()) {
                if (b->text().remove('&') == button) {
                    b->click();
                    return true;
                }
            }
            box->close();
            return true;
        };
    }

    // Every step has been taken.
    bool done() const { return steps.isEmpty(); }

    QStringList boxes;

private:
    void poll()
    {
        if (steps.isEmpty())
            return;
        QWidget *w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // One step at a time; a step may open what the next one answers.
        const std::function<bool(QWidget *)> step = steps.takeFirst();
        if (!step(w))
            steps.prepend(step);
    }

    QList<std::function<bool(QWidget *)>> steps;
    QTimer timer;
};

#endif
