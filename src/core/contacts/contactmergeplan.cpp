/*
 * Works out, field by field, which value of two stored contact rows survives a merge. The
 * constructor keeps only fields the Customer table defines, minus CustID, and setDefaults gives
 * each one a pick. setPick lets a caller change a pick but refuses Join where joined() gives null.
 * value() follows the pick: the keep row's value, the remove row's value, or the joined text,
 * which is worked out again from both rows on each call. mergeLine and survivingNotes build the
 * survivor's notes, and swapped rebuilds the plan with the roles reversed.
 */
#include "contactmergeplan.h"

#include <QSet>

#include "catalogue.h"
#include "sqlvalue.h"

namespace trelvax {

namespace {
const TableDef& customer() {
    return *findTable(u"Customer");
}

// Lists of codes without blanks: joined code by code, each code once.
bool isCodeList(const QString& field) {
    return field == u"CustomerSICs" || field == u"CustomerMachUsed";
}
// Matches "User1" to "User10". "User", "User0" and "UserX" give toInt() 0 and do not match.
bool isUserField(const QString& field) {
    return field.startsWith(u"User") && field.mid(4).toInt() >= 1;
}
// Lists of chosen values, which may hold blanks: the other contact's whole value is added.
bool isValueList(const QString& field) {
    return field == u"CustomerMfgUsed" || field == u"Products" || isUserField(field);
}

// The join follows the text's own line endings: one CRLF anywhere in it makes the separator CRLF.
QString lineBreakOf(const QString& text) {
    return text.contains(u"\r\n") ? u"\r\n"_qs : u"\n"_qs;
}
}  // namespace

ContactMergePlan::ContactMergePlan(int keepId, QVariantMap keep, int removeId, QVariantMap remove,
                                   QStringList fields)
    : m_keepId(keepId), m_removeId(removeId), m_keep(std::move(keep)), m_remove(std::move(remove)) {
    // CustID is dropped in any case, and so is any name the table does not define. This is why
    // isEmpty and joined can use customer().field() without a null check.
    for (const QString& f : fields)
        if (f.compare(u"CustID", Qt::CaseInsensitive) != 0 && customer().field(f)) m_fields << f;
    setDefaults();
}

bool ContactMergePlan::isEmpty(const QString& field, const QVariant& v) const {
    if (v.isNull()) return true;
    const FieldDef* f = customer().field(field);
    if (f->isText() && v.toString().trimmed().isEmpty()) return true;
    // A flag stored as its own default (for example "N" when the default is "N") counts as empty,
    // so a filled value on the other contact wins it.
    if (f->type == FieldType::Integer && v.toInt() == 0) return true;  // no company
    // A value the record gets by itself ("N", false) says nothing.
    return !f->defaultValue.isEmpty() && sameValue(coerce(*f, f->defaultValue), v);
}

bool ContactMergePlan::differs(const QString& field) const {
    return !sameValue(m_keep.value(field), m_remove.value(field));
}

// A null result means the field cannot be joined, and canJoin relies on this. Identical values
// give null, and so does an empty value on either side.
QVariant ContactMergePlan::joined(const QString& field) const {
    const QVariant k = m_keep.value(field), r = m_remove.value(field);
    if (!differs(field) || isEmpty(field, k) || isEmpty(field, r)) return {};
    const FieldDef* f = customer().field(field);
    const QString keep = k.toString(), remove = r.toString();
    QString out;
    if (f->type == FieldType::Memo) {
        out = keep + lineBreakOf(keep) + remove;
    } else if (isCodeList(field)) {
        out = keep;
        QStringList have = keep.split(u' ', Qt::SkipEmptyParts);
        // Codes are added in the remove row's order, each only once. For example, keep "A B" and
        // remove "B C B" give "A B C". If no code is new, the result is null.
        for (const QString& code : remove.split(u' ', Qt::SkipEmptyParts)) {
            if (have.contains(code)) continue;
            out += u' ' + code;
            have << code;
        }
        if (out == keep) return {};
    } else if (isValueList(field)) {
        // This is a substring test. With keep "Lathe Mill" and remove "Mill", nothing is joined
        // and the result is null.
        if (keep.contains(remove.trimmed())) return {};
        out = keep + u' ' + remove.trimmed();
    } else {
        return {};
    }
    // A list stays shorter than its field, as the pickers keep it.
    if (f->size > 0 && out.size() >= f->size) return {};
    return out;
}

bool ContactMergePlan::canJoin(const QString& field) const {
    return !joined(field).isNull();
}

bool ContactMergePlan::setPick(const QString& field, Pick pick) {
    if (!m_fields.contains(field)) return false;
    if (pick == Pick::Join && !canJoin(field)) return false;
    m_picks.insert(field, pick);
    return true;
}

QVariant ContactMergePlan::value(const QString& field) const {
    switch (pick(field)) {
        case Pick::Keep:
            return m_keep.value(field);
        case Pick::Remove:
            return m_remove.value(field);
        case Pick::Join:
            return joined(field);
    }
    return {};
}

// The first rule that applies wins: identical values keep, a joinable field that is not a User
// field joins, an empty keep against a filled remove takes remove, and a later LastContact on the
// removed row takes remove. Anything else keeps the survivor's value.
void ContactMergePlan::setDefaults() {
    m_picks.clear();
    for (const QString& f : std::as_const(m_fields)) {
        const QVariant k = m_keep.value(f), r = m_remove.value(f);
        Pick p = Pick::Keep;
        if (!differs(f))
            p = Pick::Keep;
        else if (canJoin(f) && !isUserField(f))  // user fields may hold free text
            p = Pick::Join;
        else if (isEmpty(f, k) && !isEmpty(f, r))
            p = Pick::Remove;
        else if (f == u"LastContact" && !r.isNull() && !k.isNull() && r.toDate() > k.toDate())
            p = Pick::Remove;
        m_picks.insert(f, p);
    }
}

// Either half of the name may be missing ("Smith"). A row with no name and no company gives an
// empty string, and mergeLine then leaves out the parentheses.
QString ContactMergePlan::describe(const QVariantMap& row) {
    const QString name =
        (row.value(u"Fname"_qs).toString().trimmed() + u' ' + row.value(u"Lname"_qs).toString().trimmed())
            .trimmed();
    QStringList parts;
    if (!name.isEmpty()) parts << name;
    if (const QString company = row.value(u"CompanyName"_qs).toString().trimmed(); !company.isEmpty())
        parts << company;
    return parts.join(u", "_qs);
}

QString ContactMergePlan::mergeLine(const QDate& today) const {
    const QString about = describe(m_remove);
    return today.toString(u"MM/dd/yyyy"_qs) + u" - Merged from contact "_qs + QString::number(m_removeId) +
           (about.isEmpty() ? QString() : u" ("_qs + about + u')');
}

QString ContactMergePlan::survivingNotes(const QDate& today) const {
    // When Notes is not a choosable field, the notes become the merge line alone.
    const QString notes = m_fields.contains(u"Notes"_qs) ? value(u"Notes"_qs).toString() : QString();
    if (notes.trimmed().isEmpty()) return mergeLine(today);
    return notes + lineBreakOf(notes) + mergeLine(today);
}

// The plan goes through the constructor again, so setDefaults runs anew and picks made on this
// plan are lost.
ContactMergePlan ContactMergePlan::swapped() const {
    QStringList fields = m_fields;
    fields.prepend(u"CustID"_qs);
    return ContactMergePlan(m_removeId, m_remove, m_keepId, m_keep, fields);
}

}  // namespace trelvax
