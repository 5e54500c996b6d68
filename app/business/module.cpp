#include "module.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "images/image_services.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QPointer>

#include <map>
#include <string>

namespace app {

std::optional<ModuleCategory> ModuleCategory::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    ModuleCategory c;
    c.id = r.whole("id");
    c.name = r.text("name");
    c.slug = r.text("slug");
    c.description = r.text("description");
    c.icon = r.text("icon");
    c.modulesCount = r.whole("modules_count");
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create ModuleCategory from JSON: ") + r.error();
        return std::nullopt;
    }
    return c;
}

Json ModuleCategory::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["slug"] = jsonOf(slug);
    j["description"] = jsonOf(description);
    j["icon"] = jsonOf(icon);
    return j;
}

std::optional<Module> Module::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    Module m;
    m.id = r.whole("id");
    m.name = r.text("name");
    m.description = r.text("description");
    m.slug = r.text("slug");
    if (const auto photo = r.text("photo")) m.photo = ImageServices::getImageStorageLink(*photo);
    m.color = r.text("color");
    m.isFeatured = r.flag("is_featured");
    m.isNew = r.flag("is_new");
    m.isAiPowered = r.flag("is_ai_powered");
    if (r.has("rating")) {
        if (const auto rating = r.real("rating")) m.rating = *rating;
        else r.fail(QStringLiteral("\"rating\" is not a number"));
    }
    if (const Json* list = r.list("features")) {
        m.features = QStringList();
        for (const Json& f : *list) m.features->append(textForm(f));
    }
    if (const Json* list = r.list("business_types")) {
        m.businessTypes = QList<BusinessType>();
        for (const Json& element : *list) {
            QString why;
            auto t = BusinessType::fromJson(element, &why);
            if (!t) {
                r.fail(why);
                break;
            }
            m.businessTypes->append(*t);
        }
    }
    if (const Json* list = r.list("categories")) {
        m.categories = QList<ModuleCategory>();
        for (const Json& element : *list) {
            QString why;
            auto c = ModuleCategory::fromJson(element, &why);
            if (!c) {
                r.fail(why);
                break;
            }
            m.categories->append(*c);
        }
    }
    m.installCount = r.has("install_count") ? r.whole("install_count") : std::optional<int64_t>(0);
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create Module from JSON: ") + r.error();
        return std::nullopt;
    }
    return m;
}

Json Module::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["description"] = jsonOf(description);
    j["slug"] = jsonOf(slug);
    j["photo"] = jsonOf(photo);
    j["color"] = jsonOf(color);
    j["is_featured"] = isFeatured;
    j["is_new"] = isNew;
    j["is_ai_powered"] = isAiPowered;
    j["rating"] = rating;
    if (features) {
        Json list = Json::array();
        for (const QString& f : *features) list.push_back(f.toStdString());
        j["features"] = list;
    } else {
        j["features"] = nullptr;
    }
    if (businessTypes) {
        Json list = Json::array();
        for (const BusinessType& t : *businessTypes) list.push_back(t.toJson());
        j["business_types"] = list;
    } else {
        j["business_types"] = nullptr;
    }
    if (categories) {
        Json list = Json::array();
        for (const ModuleCategory& c : *categories) list.push_back(c.toJson());
        j["categories"] = list;
    } else {
        j["categories"] = nullptr;
    }
    j["install_count"] = jsonOf(installCount);
    return j;
}

}  // namespace app

namespace app {
namespace module_impl {

Json changeBody(int64_t moduleId, EntityManagement* entities) {
    Json body{{"module_id", moduleId}};
    if (entities)
        if (const auto businessId = entities->getCurrentBusinessID()) body["business_id"] = *businessId;
    return body;
}

void changeModule(const QString& path, const QString& failure, const Json& body, EntityManagement* entities,
                  ActionKey& key, QObject* keyOwner, Module::Done done) {
    QPointer<EntityManagement> context(entities);
    ActionKey::post(keyOwner, path, body, key, [failure, context, done](const ApiResponse& r) {
        auto fail = [&](const QString& why) {
            if (done) done(failure + why);
        };
        // An install the back end accepted (200 or 201) must not read as a
        // failure: the person would install it again.
        const bool accepted = r.created();
        if (!accepted) return fail(r.messageToShow(QString()));
        if (!r.data().is_object()) return fail(QStringLiteral("the answer is not a business"));
        QString why;
        auto business = Business::fromJson(r.data(), &why);
        if (!business) return fail(why);
        if (context) context->editBusinessModel(std::make_shared<const Business>(std::move(*business)), false);
        if (done) done(std::nullopt);
    });
}

// One key per route and body for the life of the program: a press after a
// lost answer, from any screen, is the same change. The answer is applied
// even when the asking screen has closed.
void changeModule(const QString& path, const QString& failure, int64_t moduleId, EntityManagement* entities,
                  Module::Done done) {
    static std::map<std::string, ActionKey> keys;
    const Json body = changeBody(moduleId, entities);
    ActionKey& key = keys[path.toStdString() + ' ' + body.dump()];
    changeModule(path, failure, body, entities, key, QCoreApplication::instance(), std::move(done));
}

}  // namespace module_impl

void Module::installModule(int64_t moduleId, EntityManagement* entities, Done done) {
    module_impl::changeModule(QStringLiteral("modules/install"), QStringLiteral("Failed to install module: "), moduleId,
                              entities, std::move(done));
}

void Module::uninstallModule(int64_t moduleId, EntityManagement* entities, Done done) {
    module_impl::changeModule(QStringLiteral("modules/uninstall"), QStringLiteral("Failed to uninstall module: "),
                              moduleId, entities, std::move(done));
}

void Module::installModule(int64_t moduleId, EntityManagement* entities, ActionKey& key, QObject* context, Done done) {
    module_impl::changeModule(QStringLiteral("modules/install"), QStringLiteral("Failed to install module: "),
                              module_impl::changeBody(moduleId, entities), entities, key, context, std::move(done));
}

void Module::uninstallModule(int64_t moduleId, EntityManagement* entities, ActionKey& key, QObject* context, Done done) {
    module_impl::changeModule(QStringLiteral("modules/uninstall"), QStringLiteral("Failed to uninstall module: "),
                              module_impl::changeBody(moduleId, entities), entities, key, context, std::move(done));
}

}  // namespace app
