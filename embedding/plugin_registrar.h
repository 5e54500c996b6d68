#pragma once

#include "binary_messenger.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <string>

namespace embedding {

// Handed to each plug-in's registration function. Objects a plug-in creates
// should take owner() as parent so they live exactly as long as the engine.
class PluginRegistrar {
public:
    PluginRegistrar(std::string name, BinaryMessenger* messenger, QWidget* window, QObject* owner,
                    QString assetsFolder = QString())
        : name_(std::move(name)), messenger_(messenger), window_(window), owner_(owner),
          assetsFolder_(std::move(assetsFolder)) {}
    const std::string& name() const { return name_; }
    BinaryMessenger* messenger() const { return messenger_; }  // the native end
    QWidget* window() const { return window_; }                // the host's top-level window
    QObject* owner() const { return owner_; }
    const QString& assetsFolder() const { return assetsFolder_; }  // the engine's assets

private:
    std::string name_;
    BinaryMessenger* messenger_;
    QWidget* window_;
    QObject* owner_;
    QString assetsFolder_;
};

}  // namespace embedding
