/*
 * Deletes the per-user store file, then creates the data module over the test home and sets a
 * salesperson only if creation succeeded.
 */
#include "datamodulefixture.h"

#include <QFile>

namespace trelvax::test {

DataModuleFixture::DataModuleFixture(const TestDatabase& tdb) {
    QFile::remove(Home::userStorePath());
    QString error;
    dm = TTrelvaxDM::create(tdb.home(), ui, &error);
    if (!dm)
        qWarning("%s", qPrintable(error));
    else
        dm->setCurrentSalesPerson({u"jd"_qs, u"John Dalton"_qs, u"john@example.test"_qs, 1});
}

}  // namespace trelvax::test
