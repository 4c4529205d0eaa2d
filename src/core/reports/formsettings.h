#pragma once

#include <QString>

namespace trelvax {

class Home;
class IniFile;

// What the printed invoice, purchase order and shipping papers take from the settings file: the
// title, whether they go on letterhead paper, the top margin and the dealer's heading.
struct FormSettings {
    enum class Kind { Invoice, PurchaseOrder, ShippingRequest };

    QString caption = QStringLiteral("Invoice");  // invoices: the title and the number's label
    bool letterhead = false;                      // heading and logo left off for paper that carries them
    double topMargin = 0.5;                       // inches
    QString company = QStringLiteral("company name");
    QString street = QStringLiteral("street name");
    QString city = QStringLiteral("city name");
    QString state = QStringLiteral("state name");
    QString zip = QStringLiteral("zip code");
    QString phone = QStringLiteral("phone number");
    QString fax = QStringLiteral("fax number");
    QString logoPath;  // "logo.bmp" in the program's folder

    // City + ", " + State + two blanks + Zip.
    QString cityLine() const;

    static FormSettings read(const IniFile& settings, Kind kind, const QString& logoPath);
    static FormSettings read(const Home& home, Kind kind);
};

}  // namespace trelvax
