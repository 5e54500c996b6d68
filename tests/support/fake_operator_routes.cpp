/*
 * Registers four handlers on the back end passed in, all working on this object's public fields
 * through a captured `this`. The object must therefore stay at its address for as long as the back
 * end can receive requests. Fields are read when a request arrives, so a test may change them
 * between requests.
 */
#include "support/fake_operator_routes.h"

namespace testsupport {

using Json = nlohmann::ordered_json;

FakeOperatorRoutes::FakeOperatorRoutes(FakeBackend& backend) {
    auto refused = [this](const RecordedRequest& r) {
        // A request without an operator name is looked up as the empty string.
        return refuse.contains(QString::fromStdString(r.json.value("operator_name", std::string())));
    };
    backend.on("POST", "pos_operators/create", [this, refused](const RecordedRequest& r) {
        if (refused(r)) return CannedResponse::json({{"message", "The operator name is invalid."}}, 422);
        // Taken after the refusal check, so a refused create uses up no id: the first two accepted
        // ones get 41 and 42.
        const int id = nextId++;
        Json op = r.json;
        op["id"] = id;
        operators.push_back(op);
        if (idAsNumericTextInData) return CannedResponse::json({{"data", {{"id", std::to_string(id)}}}}, createStatus);
        return CannedResponse::json({{"id", id}}, createStatus);
    });
    backend.on("PUT", "pos_operators/update", [this, refused](const RecordedRequest& r) {
        if (refused(r)) return CannedResponse::json({{"message", "The operator name is invalid."}}, 422);
        // The defaults 0 and -1 differ, so a record and a request that both lack an id never
        // match.
        for (auto& op : operators)
            if (op.value("id", 0) == r.json.value("id", -1)) {
                // Merges key by key; stored fields the request leaves out keep their values.
                for (auto& [k, v] : r.json.items()) op[k] = v;
                return CannedResponse::json({{"data", op}});
            }
        return CannedResponse::json({{"message", "Not found"}}, 404);
    });
    backend.on("DELETE", "pos_operators/delete", [this](const RecordedRequest& r) {
        for (auto it = operators.begin(); it != operators.end(); ++it)
            if (it->value("id", 0) == r.json.value("id", -1)) {
                // Erasing invalidates the iterator, so the handler returns at once.
                operators.erase(it);
                return CannedResponse::json({{"message", "Deleted"}});
            }
        return CannedResponse::json({{"message", "Not found"}}, 404);
    });
    backend.on("POST", "pos_operators/list",
               [this](const RecordedRequest&) { return CannedResponse::json({{"data", operators}}); });
}

}  // namespace testsupport
