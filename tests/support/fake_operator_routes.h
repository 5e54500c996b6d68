#pragma once
// The back end's till-operator routes on the fake back end, over an
// in-memory list: create, update, delete (the operator is gone from the
// list) and list. Names in `refuse` are answered 422 on create and update.

#include "support/fake_backend.h"

#include <nlohmann/json.hpp>

#include <QSet>
#include <QString>

namespace testsupport {

class FakeOperatorRoutes {
public:
    explicit FakeOperatorRoutes(FakeBackend& backend);

    nlohmann::ordered_json operators = nlohmann::ordered_json::array();
    QSet<QString> refuse;
    int createStatus = 201;
    bool idAsNumericTextInData = true;  // {"data":{"id":"41"}}, else {"id":41}
    int nextId = 41;
};

}  // namespace testsupport
