#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// The image-first scope a test layout attaches above a question page. Question components read
// it with flagsOf() and rebuild through follow() when it changes; without one both flags are off.
class PozaMarita : public QObject {
    Q_OBJECT

public:
    struct Flags {
        bool imageFirst = false;            // the image-first arrangement is on
        bool imageFirstWithPicture = false; // on, and the current question has a picture
        bool operator==(const Flags&) const = default;
    };

    // Attaches the scope to holder as a child object; every widget below holder sees it.
    PozaMarita(QWidget* holder, Flags flags);
    explicit PozaMarita(QWidget* holder)
        : PozaMarita(holder, Flags()) {}

    Flags flags() const { return flags_; }
    // Emits changed() when either flag differs.
    void setFlags(Flags flags);

    // The nearest scope at or above widget, or nullptr.
    static PozaMarita* maybeOf(const QWidget* widget);
    // The flags of the nearest scope; both off when there is none.
    static Flags flagsOf(const QWidget* widget);
    // Calls rebuild whenever the flags seen by dependant change: the scope's own changes and the
    // dependant being moved under another scope (checked on reparenting and on show).
    static void follow(QWidget* dependant, std::function<void()> rebuild);

Q_SIGNALS:
    void changed();

private:
    Flags flags_;
};
