#pragma once

#include <QString>
#include <vector>

#include "model/SettingsDocument.h"
#include "ops/Operations.h"
#include "settings/SettingsImage.h"

// One column of values: whose settings, under what heading.
struct CompareColumn {
    QString header;
    SettingsImage image;
};

namespace ops {

// Settings side by side, as File > Compare and Connection > Changes show
// them: the document's first, then the source its settings can be taken
// from, then any others.
struct Comparison {
    static constexpr int kSource = 1;
    Outcome outcome;  // Done: there is something to show
    QString title;
    std::vector<CompareColumn> columns;
    QString sameText;  // the line above the table when nothing differs
    const SettingsImage& Source() const { return columns.at(kSource).image; }
};

// Where Compare's file dialog opens: the open file's folder, else the
// governor's copies when there are any, else where Open starts; the copies
// are a place beside it.
Prompter::FileDialog CompareDialog(const model::SettingsDocument& doc);

// The document beside a file the user chooses (read as Open reads it, over
// the document's bytes), and beside the governor as last read when it is known.
Comparison CompareWithFile(const model::SettingsDocument& doc, Asker& asker);

// The document beside the governor as last read; nothing while no governor
// is known.
Comparison Changes(const model::SettingsDocument& doc);

// The chosen settings, or every settings byte, from the comparison's source
// into the document as one undoable step.
model::Edit Take(model::SettingsDocument& doc, const Comparison& comparison, bool all,
                 const std::vector<model::Setting>& chosen);

}  // namespace ops
