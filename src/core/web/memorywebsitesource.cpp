/*
 * Answers the website source's category and equipment queries from lists held in memory.
 * categories() keeps only categories that both appear on equipment and have a Dir mapping.
 * categoryEquipment() filters the equipment to one mapped category and orders it by one of three
 * sort orders.
 */
#include "memorywebsitesource.h"

#include <algorithm>
#include <set>

namespace trelvax {

QList<WebCategory> MemoryWebsiteSource::categories() {
    // The set removes duplicates, since many machines share a category, and orders the pairs by
    // category and then Dir, so the returned list comes out sorted.
    std::set<std::pair<QString, QString>> rows;
    for (const WebEquipment& m : equipment) {
        const auto it = cats.constFind(m.category);
        if (it != cats.constEnd()) rows.insert({m.category, it.value()});
    }
    QList<WebCategory> out;
    for (const auto& [category, dir] : rows) out.append({category, dir});
    return out;
}

QList<WebEquipment> MemoryWebsiteSource::categoryEquipment(const QString& category, int sortOrder,
                                                           bool useAdLine) {
    QList<WebEquipment> out;
    // A category with no Dir mapping gives an empty list, even when equipment carries it.
    if (!cats.contains(category)) return out;
    for (const WebEquipment& m : equipment) {
        if (m.category == category) out.append(m);
    }
    // Each sort order yields a three-part key; an unknown order gives equal keys, so the stable
    // sort keeps the filter order.
    auto key = [&](const WebEquipment& m) {
        switch (sortOrder) {
            case 0:
                return std::make_tuple(m.subCategory, m.subCatSort, QString());
            case 1:
                return std::make_tuple(m.subCategory, useAdLine ? m.adLine : m.machDescrip, QString());
            case 2:
                return std::make_tuple(m.subCategory, m.manufacturer, m.age);
            default:
                return std::make_tuple(QString(), QString(), QString());
        }
    };
    std::stable_sort(out.begin(), out.end(), [&](const WebEquipment& a, const WebEquipment& b) {
        const auto ka = key(a), kb = key(b);
        if (std::get<0>(ka) != std::get<0>(kb)) return std::get<0>(ka) < std::get<0>(kb);
        if (std::get<1>(ka) != std::get<1>(kb)) return std::get<1>(ka) < std::get<1>(kb);
        // Only the third part sorts descending. For order 2, among machines with the same
        // sub-category and manufacturer, the greater age string comes first. Orders 0 and 1 leave
        // the third part empty, so ties keep their order.
        return std::get<2>(ka) > std::get<2>(kb);  // age descending
    });
    return out;
}

}  // namespace trelvax
