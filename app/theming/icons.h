#pragma once
// The few line icons the shared widgets draw themselves, in one style.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;

namespace app::icons {

enum class Glyph {
    Back, Close, Refresh, Info, ErrorCircle, SuccessCircle, Warning, PersonAdd, AddToCart,
    Speaker, SpeakerMuted, SystemUpdate, Download, Desktop, Eye, EyeOff, Lock, Person, Mail,
    NetworkOff, Clock, ErrorOutline, QrScanner, QrCode, Check, Help, Feedback, Package,
    FlashAuto, FlashOff, FlashOn, FlashNone, PhotoLibrary,
    Wifi, WifiOff, Sync, Cart, Receipt, Print, Usb, Palette, Search, Chevron, Logout, Login, Business, Box,
    Category, Card, Hourglass, People, Wallet, WalletEmpty, Blocked, Barcode, Delete, CloudUpload, Language,
    DarkMode, LightMode, Chart, Truck, Transfer, Extension, Shield, TextSize, Plus, Minus, Warehouse,
    AddBusiness, Alarm, Folder,
    Settings, Star, Megaphone,
    // a cup on its stand: a best performer or best seller
    Trophy,
    // search, pickers and the contact footer
    Currency, Ruler, Phone, Chat, Share, Filter, History, Payments, SearchOff, Document, MapPin, Globe,
    Edit, ArrowUp, ArrowDown, Sort, ListView, GridView, ShoppingBag, Report, Image, PointOfSale,
    // catalogue trees and dietary marks
    Leaf, Menu, SubItem,
    // the sports desk
    Golf,
    // procurement statuses and market categories
    Label, LabelOff, Send, DoneAll, Reply, PieChart, ThumbUp, Verified,
    // file kinds: a blank page, a page marked PDF, a table
    File, Pdf, Table,
    // two sheets, one over the other: copy to the clipboard
    Copy,
};

// The glyph of an icon name used by records and menus ("people", "box", ...);
// Info for a name it does not know.
Glyph glyphNamed(const QString& name);

QPixmap pixmap(Glyph glyph, const QColor& color, int size);

QIcon icon(Glyph glyph, const QColor& color, int size = 24);

// A feature's own line icon: `draw` paints it on a `size` grid with a round
// pen of `color` (at twice the pixels) and says whether it knew the name;
// when it did not, the shared `fallback` glyph.
QPixmap drawnOr(const std::function<bool(QPainter&, qreal size)>& draw, Glyph fallback, const QColor& color, int size);

}  // namespace app::icons
