// The freedesktop notification service over D-Bus (the Linux desktop).
#include <sys/stat.h>

#include <cstdlib>

#include <dbus/dbus.h>

#include "platform/core/Log.h"
#include "platform/device/LocalNotificationService.h"

namespace eng {

namespace {

// Posts a notification as a Notify call on the user's session bus. post() has connect() reuse or
// open a private connection, asks the bus whether the service is running, checks the texts and
// sends the call without waiting for an answer. Connection owns the libdbus handle and is kept
// between posts. A step that fails returns false, so the caller can deliver the notification
// elsewhere.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kObjectPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// The session bus address, without ever starting a bus (libdbus's own lookup may autolaunch one).
std::string sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != 0) {
        return address;
    }
    // Reached when the variable is unset or empty. With XDG_RUNTIME_DIR=/run/user/1000 the result
    // is unix:path=/run/user/1000/bus, but only if a socket is there; otherwise the empty result
    // makes connect() give up before libdbus is asked.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != 0) {
        std::string path = std::string(runtime) + "/bus";
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            return "unix:path=" + path;
        }
    }
    return {};
}

bool validUtf8(const std::string& text) {
    return dbus_validate_utf8(text.c_str(), nullptr) != 0;
}

}  // namespace

struct DesktopNotificationSink::Connection {
    DBusConnection* bus = nullptr;
    ~Connection() {
        if (bus != nullptr) {
            // The owner of a private connection must close it before dropping the last reference;
            // unref alone is not enough.
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
        }
    }
};

// Defaulted here, where Connection is a complete type, because the unique_ptr needs that to delete
// it.
DesktopNotificationSink::DesktopNotificationSink() = default;
DesktopNotificationSink::~DesktopNotificationSink() = default;

bool DesktopNotificationSink::connect() {
    if (connection_ && dbus_connection_get_is_connected(connection_->bus)) {
        return true;
    }
    // A connection that was lost is closed before a new one is opened, so a later post can reach a
    // restarted bus.
    connection_.reset();
    std::string address = sessionBusAddress();
    if (address.empty()) {
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    if (bus == nullptr) {
        Log::debug("Notifications: no session bus at ", address, ": ", error.message);
        dbus_error_free(&error);
        return false;
    }
    auto connection = std::make_unique<Connection>();
    // Owned from here on, so the early return below also closes it; connection_ is set only once
    // registration has succeeded.
    connection->bus = bus;
    // With this flag on, libdbus would end the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    if (!dbus_bus_register(bus, &error)) {
        Log::debug("Notifications: the session bus refused us: ", error.message);
        dbus_error_free(&error);
        return false;
    }
    connection_ = std::move(connection);
    return true;
}

bool DesktopNotificationSink::post(const LocalNotification& notification) {
    if (!connect()) {
        return false;
    }
    DBusConnection* bus = connection_->bus;
    DBusError error;
    dbus_error_init(&error);
    // The Notify call asks for no reply, so an absent service would go unnoticed there; this check
    // turns it into false.
    bool running = dbus_bus_name_has_owner(bus, kService, &error);
    if (dbus_error_is_set(&error)) {
        dbus_error_free(&error);
        running = false;
    }
    if (!running) {
        return false;
    }
    if (!validUtf8(notification.appName) || !validUtf8(notification.title) || !validUtf8(notification.text)) {
        Log::warning("Notifications: text is not UTF-8, not posted");
        return false;
    }
    DBusMessage* message = dbus_message_new_method_call(kService, kObjectPath, kInterface, "Notify");
    if (message == nullptr) {
        return false;
    }
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout).
    const char* appName = notification.appName.c_str();
    const char* icon = "";
    const char* summary = notification.title.c_str();
    const char* body = notification.text.c_str();
    dbus_uint32_t replaces = 0;
    dbus_int32_t timeout = -1;  // the service's default
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(message, &args);
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body) &&
              dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
              dbus_message_iter_close_container(&args, &actions) &&
              dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
              dbus_message_iter_close_container(&args, &hints) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    if (ok) {
        dbus_message_set_no_reply(message, TRUE);
        // True means the message was queued, not that it was shown. The queue takes its own
        // reference, so the unref below is right either way.
        ok = dbus_connection_send(bus, message, nullptr);
        dbus_connection_flush(bus);
    }
    dbus_message_unref(message);
    return ok;
}

}  // namespace eng
