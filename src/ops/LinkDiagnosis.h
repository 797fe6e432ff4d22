#pragma once

#include <QString>

#include <vector>

struct Finding;
struct LinkCause;
struct LinkChoice;

// The details of a link failure for its message box: what the D2XX calls
// returned and what to do about it. Empty when nothing is known.
QString LinkCauseDetails(const LinkCause& cause);

// The details of a start-up that reached nothing: the D2XX library or device,
// and the serial ports seen, each with its cause.
QString LinkChoiceDetails(const LinkChoice& choice);

// A finding of the connection check in words: what was checked, what was
// found, and the fix (a command to run where there is one; empty when there
// is nothing to fix).
struct FindingText {
    QString checked;
    QString found;
    QString fix;
    bool problem = false;
};
FindingText DescribeFinding(const Finding& finding);

// The findings as plain text, for a forum post: each finding with its fix.
QString FindingsText(const std::vector<Finding>& findings);

// What the connection check adds to the details of a failed connection:
// the problems the failure's own details do not name, each with its fix.
// Empty when there are none.
QString ConnectionCheckDetails(const std::vector<Finding>& findings);
