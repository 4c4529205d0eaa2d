#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "dealerletterhead.h"

namespace trelvax {

// The templates the program ships: quote, fax quote, letter, for-sale letter and the two equipment
// detail sheets, built as Word templates with the dealer's letterhead and every bookmark their
// merges fill.
class DefaultTemplates {
public:
    // The classic names the merges ask for: "QUOTE.DOT", "FAX.DOT", "Comm.dot", "forsale.dot",
    // "machine.dot", "machineA.dot".
    static QStringList names();

    // The template package for one of names(); empty for an unknown name.
    static QByteArray build(const QString& name, const DealerLetterhead& dealer);

    // Writes every template that the data folder lacks (in no form) as "{stem}.dotx"; templates
    // already there, the dealer's own included, are left alone. Returns the files written; on a
    // write failure `error` says which.
    static QStringList installMissing(const QString& dataDir, const DealerLetterhead& dealer, QString* error);
};

}  // namespace trelvax
