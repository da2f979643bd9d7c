// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's parts: start-up, controls, menu and keys, timers, layout, painting, leaving.
#include "shell/windowparts.h"
#include "common/version.h"

#include "common/commandids.h"
#include "game/imageids.h"
#include "game/texts.h"
#include "lobby/aboutdialog.h"
#include "lobby/servicedialog.h"
#include "platform/dialogstyle.h"
#include "platform/userinterface.h"
#include "resources/resourceids.h"
#include "shell/boardaccess.h"
#include "shell/chatcommands.h"
#include "shell/chatview.h"
#include "shell/clientarea.h"
#include "shell/commandtable.h"
#include "shell/logging.h"
#include "shell/menubar.h"
#include "shell/menukeys.h"
#include "shell/playerlist.h"
#include "shell/rulesdialog.h"
#include "shell/shouts.h"
#include "shell/soundfolder.h"
#include "shell/statsdialog.h"
#include "shell/statusline.h"
#include "shell/welcomepanel.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

Q_LOGGING_CATEGORY(lcShell, "tavo.shell", QtWarningMsg)

namespace tavo {

namespace {

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QIcon ResourceIcon(int id) {
    QIcon icon;
    icon.addFile(res::ResourcePath(id));
    icon.addFile(res::ResourcePath(id, 2));
    return icon;
}

constexpr std::array<QPoint, 4> kDieButtonAt{{{100, 282}, {100, 102}, {280, 102}, {280, 282}}};
constexpr int kDieButtonSize = 38;

// "Einstellungen > Computerstärke", the weakest level first.
constexpr std::array<std::pair<int, Strength>, 4> kLevelCommands{
    {{cmd::kStrengthEasy, Strength::kEasy},
     {cmd::kStrengthStandard, Strength::kStandard},
     {cmd::kStrengthStrong, Strength::kStrong},
     {cmd::kStrengthMaster, Strength::kMaster}}};

} // namespace

CWindowParts::CWindowParts(QMainWindow& window, IUserInterface& ui, CSettings settings, QString startDir)
    : m_window(window), m_ui(ui), m_settings(std::move(settings)), m_boxes(m_ui, m_settings),
      m_startDir(std::move(startDir)), m_game(*this), m_painter(m_window.devicePixelRatio() > 1 ? 2 : 1),
      m_keys(
          m_game, [this](int colour) { m_dieButton[static_cast<std::size_t>(colour)]->click(); },
          [this](Point at) {
              ClickBoard({at.x, at.y});
          }) {
    m_window.setWindowTitle(QStringLiteral("TAVO ") + QLatin1String(kVersion));
    m_window.setWindowIcon(ResourceIcon(res::kIconApplication));
    ApplyDialogColours(&m_window);
    m_window.setFont(NamedFont(QStringLiteral("Verdana"), 11));
    const BindCommand bind = [this](int id, std::function<void()> handler) {
        m_handlers[id] = std::move(handler);
    };
    m_fetcher = std::make_unique<online::CFetcher>(m_settings, this);
    m_online = std::make_unique<online::COnlineServices>(m_game, *this, m_boxes, *m_fetcher, m_settings);
    m_connect = std::make_unique<CConnectAttempt>(
        m_login, *m_fetcher, m_ui, *this, &m_window,
        CConnectAttempt::Hooks{// "Verbindung trennen" gives up a slow attempt.
                               [this] { m_netMenu.Enable({cmd::kDisconnect}, true); },
                               [this](QTcpSocket* socket) { m_link->Attach(socket); },
                               [this] { m_timers[timer::kConnectProgress]->stop(); },
                               [this] {
                                   if (!Client())
                                       m_netMenu.Enable({cmd::kDisconnect}, false);
                               },
                               [this] { m_console->repaint(); }});
    m_connect->SetConnectTimeoutMs(ConnectTimeoutMs());
    m_connect->SetLookup(m_lookup);
    m_nickChange = std::make_unique<CNickChange>(
        m_game, m_roster, m_login, m_ui, m_settings, *m_fetcher, &m_window,
        CNickChange::Hooks{[this](const std::string& old, const std::string& name) {
                               if (Server())
                                   Server()->SendHostRename(old, name);
                           },
                           [this](const std::string& name) {
                               if (Client())
                                   Client()->RequestRename(name);
                           },
                           [this](const std::string& token) {
                               if (Client())
                                   Client()->m_authToken = token;
                           },
                           [this] { m_chatInput->clear(); }});
    m_admin = std::make_unique<CServerAdmin>(
        m_game, *this, m_roster, *m_online, m_boxes, m_ui, m_settings, &m_window,
        CServerAdmin::Hooks{[this] { m_timers[timer::kGuestbook]->start(timer::kGuestbookMs); },
                            [this] { m_timers[timer::kGuestbook]->stop(); },
                            [this] { m_console->repaint(); }});
    m_admin->SetLookup(m_lookup);
    m_admin->BindCommands(bind);
    m_nickChange->BindCommands(bind);
    m_link = std::make_unique<CClientLink>(
        m_game, *this, m_roster, m_login, *m_connect, *m_fetcher, m_ui, m_settings, m_startDir, &m_window,
        CClientLink::Hooks{[this] { m_timers[timer::kConnectProgress]->start(timer::kConnectProgressMs); },
                           [this] { m_timers[timer::kConnectProgress]->stop(); },
                           [this] { m_console->repaint(); }, [this] { m_admin->OpenPublic(); }});
    m_link->BindCommands(bind);
    m_saved = std::make_unique<CSavedGames>(m_game, m_ui, &m_window, m_startDir,
                                            CSavedGames::Hooks{[this] { return m_status.FinishOrder(); },
                                                               [this](std::vector<int> order) {
                                                                   m_status.TakeUp(std::move(order));
                                                                   ShowStrength();
                                                                   RefreshStatus();
                                                               }});
    m_saved->BindCommands(bind);
    BindCommands();
    m_connect->SetGamePort(net::kGamePort);
    BuildControls();
    BuildMenu();
    TickLanguage();
    m_chatCommands = std::make_unique<CChatCommands>(
        m_game, *m_admin, *m_online, *m_chat, *m_chatInput, m_ui, m_settings, &m_window,
        CChatCommands::Hooks{[this](const QString& address) { ConnectToServer(address); },
                             [this] { Disconnect(); }, [this] { return Client(); }});

    // The admission time-outs of the seats (200..202) are the server's own.
    for (int id : {timer::kConnectProgress, timer::kFlash, timer::kGuestbook}) {
        auto* t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this, id] { OnTimer(id); });
        m_timers[id] = t;
    }
    m_computerTimer = new CComputerTimer([this] { return m_game.ComputerTickActs(); },
                                         [this] { OnTimer(timer::kComputer); }, this);
    ApplyChoices(m_playerSettings.LoadChoices());
    m_computerTimer->Start(m_game.State().g_computerSpeedMs);

    for (int c = 0; c < kColours; ++c)
        SetDieFace(c, m_game.IdleFace(c));

    PlaceAtStart();
    // The scale the first paint will ask for, unless the window lands on another screen.
    m_painter.Preload(m_window.devicePixelRatio() * m_boardScale > 1 ? 2 : 1);
    RefreshStatus();
    // The board takes the keys first; Tab leads on to the chat input and back, and nothing else
    // moves the focus (README, "Playing").
    m_area->setFocus();
    connect(qApp, &QApplication::focusChanged, this, [this] { ScheduleStatus(); });
}

void CWindowParts::ApplyChoices(const CPlayerSettings::Choices& choices) {
    for (int c = 0; c < kColours; ++c)
        m_game.SetComputer(c, choices.computer[static_cast<std::size_t>(c)]);
    m_game.SetComputerSpeed(choices.speedMs);
    SetStrength(static_cast<int>(choices.strength));
}

void CWindowParts::RememberChoices() {
    CPlayerSettings::Choices choices;
    choices.computer = m_game.State().g_computer;
    choices.speedMs = m_game.State().g_computerSpeedMs;
    choices.strength = m_game.ComputerStrength(kRed);
    m_playerSettings.SaveChoices(choices);
}

// Centred on the screen, then 100 pixels to the left, 850 x 470 with the frame.
void CWindowParts::PlaceAtStart() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        PlaceWithin(screen->availableGeometry());
    else
        ResizeOuter(m_startOuter.width(), m_startOuter.height());
    LayoutPanel(OuterSize());
}

void CWindowParts::ChooseStartSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, kStartWidth, kHeight);
    m_startOuter = m_playerSettings.WindowSize().value_or(ScreenFitSize(free.size()));
    PlaceWithin(free);
}

QSize CWindowParts::ScreenFitSize(QSize free) {
    // The board grows by its own width and height for each step of scale; the panel keeps its width.
    const double high = (0.9 * free.height() - (kHeight - kBoardHeight)) / kBoardHeight;
    const double wide = (0.96 * free.width() - (kStartWidth - kBoardWidth)) / kBoardWidth;
    const double s = std::clamp(std::min(high, wide), 1.0, 4.0);
    return {static_cast<int>(std::lround(kStartWidth + kBoardWidth * (s - 1))),
            static_cast<int>(std::lround(kHeight + kBoardHeight * (s - 1)))};
}

void CWindowParts::PlaceWithin(const QRect& free) {
    // Only a screen lower than the board and its status line cuts the line off: the window is never
    // taller than its screen.
    const int chrome =
        m_window.frameGeometry().height() - m_window.height() + m_window.menuBar()->sizeHint().height();
    m_area->setMinimumHeight(std::min(m_areaMinHeight, free.height() - chrome));
    m_window.layout()->activate();
    const int width = m_startOuter.width();
    const int height = m_startOuter.height();
    ResizeOuter(width, height);
    m_window.move(free.center() - QPoint(width / 2, height / 2) - QPoint(100, 0));
    // On a small or magnified screen: no larger than the screen, and all of it on the screen.
    const QSize outer = OuterSize().boundedTo(free.size());
    if (outer != OuterSize())
        ResizeOuter(outer.width(), outer.height());
    const QRect frame = m_window.frameGeometry();
    // Where the board needs more than the screen has, its top left stays visible.
    const int left = std::max(free.left(), std::min(frame.left(), free.right() - frame.width() + 1));
    const int top = std::max(free.top(), std::min(frame.top(), free.bottom() - frame.height() + 1));
    m_window.move(m_window.pos() + QPoint(left - frame.left(), top - frame.top()));
    LayoutPanel(OuterSize());
}

// Called before the window is mapped. The first frame is drawn into memory the system hands out a page
// at a time, which at a high scale takes longer than drawing it: taking the pages now keeps the window
// from standing blank on the screen meanwhile. What is filled in here is painted over by that frame.
void CWindowParts::TouchBackingStore() {
    QBackingStore* store = m_window.backingStore();
    if (!store)
        return;
    const QRect all(QPoint(), m_window.size());
    store->resize(all.size());
    store->beginPaint(all);
    if (QPaintDevice* device = store->paintDevice(); device && device->devType() == QInternal::Image)
        static_cast<QImage*>(device)->fill(m_window.palette().window().color());
    store->endPaint();
}

void CWindowParts::Shown() {
    if (m_shown)
        return;
    m_shown = true;
    TouchBackingStore();
    // The frame is known only once the window is shown.
    if (m_window.frameGeometry().size() != m_window.size() && !m_window.isMaximized())
        PlaceAtStart();
    PrepareBoardCache();
    WarmUpControls();
    // Once the window stands: a game left open at the last leaving is offered.
    QTimer::singleShot(0, this, [this] { m_saved->OfferResume(); });
}

// The controls show the parts' models and timers: they go before the parts do.
CWindowParts::~CWindowParts() {
    delete m_area;
}

QWidget* CWindowParts::ClientArea() const {
    return m_area;
}

QAction* CWindowParts::Action(int id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

QTimer* CWindowParts::Timer(int id) const {
    const auto found = m_timers.find(id);
    return found == m_timers.end() ? nullptr : found->second;
}

void CWindowParts::BuildControls() {
    InstallBoardAccessibility();
    m_area = new CClientArea(&m_window, *this);
    m_window.setCentralWidget(m_area);
    m_area->setAttribute(Qt::WA_OpaquePaintEvent);
    m_area->setFocusPolicy(Qt::TabFocus);
    m_statusLine = new CStatusLine(m_area);
    m_statusLine->setObjectName(QStringLiteral("status"));
    m_statusLine->setWordWrap(true);
    m_statusLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_statusLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The whole board at its own size whatever the window, and under it two lines of the status.
    QFont statusFont = m_window.font();
    statusFont.setBold(true);
    m_areaMinHeight = 407 + 2 * QFontMetrics(statusFont).lineSpacing() + 4;
    m_area->setMinimumSize(420, m_areaMinHeight);
    for (int c = 0; c < kColours; ++c) {
        auto* button = new QPushButton(m_area);
        button->setObjectName(QString::number(ctl::kDiceRed + c));
        button->setGeometry(
            QRect(kDieButtonAt[static_cast<std::size_t>(c)], QSize(kDieButtonSize, kDieButtonSize)));
        button->setIconSize(QSize(32, 32));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, c] {
            const QString refusal = ThrowRefusalText(m_game.State(), m_game.Cells(), m_dieFace, c);
            if (!m_game.OnDice(c) && !refusal.isEmpty())
                ShowNote(refusal);
        });
        m_dieButton[static_cast<std::size_t>(c)] = button;
    }
    // Only the board and the chat line take the focus: Tab goes between the two and nowhere else.
    m_console = new CPlaceholderList(m_area);
    m_console->setObjectName(QStringLiteral("1018"));
    m_console->setSelectionMode(QAbstractItemView::NoSelection);
    m_console->setFocusPolicy(Qt::NoFocus);
    m_players = new CPlayerList(m_area);
    m_players->setObjectName(QStringLiteral("1019"));
    m_players->SetRoster(&m_roster);
    m_players->setFocusPolicy(Qt::NoFocus);
    m_chat = new CChatView(m_area);
    m_chat->setObjectName(QStringLiteral("1034"));
    m_chat->setFocusPolicy(Qt::NoFocus);
    m_chatInput = new QLineEdit(m_area);
    m_chatInput->setObjectName(QString::number(ctl::kChatInput));
    m_chatInput->setMaxLength(200);
    // Which of the two places has the keys is plain to see: a frame as strong as the board's.
    m_chatInput->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid rgb(150, 110, 60); padding: 0 3px; }"
                       "QLineEdit:focus { border: 3px solid rgb(200, 60, 0); padding: 0 1px; }"));
    // Return is taken there, and nothing of a key typed there reaches the board (eventFilter).
    m_chatInput->installEventFilter(this);
    QWidget::setTabOrder(m_area, m_chatInput);
    m_welcome = new CWelcomePanel(m_area);
    connect(m_welcome, &CWelcomePanel::AgainstComputer, this, &CWindowParts::OnAgainstComputer);
    connect(m_welcome, &CWelcomePanel::ChoosePlayers, this, [this] { OnCommand(cmd::kPlayerStats); });
    connect(m_chat->document(), &QTextDocument::contentsChanged, this, [this] { ScheduleStatus(); });
    NameControls();
    connect(m_players, &CPlayerList::SelectionChangedByUser, this, [this] {
        const QList<QListWidgetItem*> selected = m_players->selectedItems();
        if (!m_game.State().g_publicGame || !selected.isEmpty())
            m_online->OpenGuestbookPage(selected.isEmpty() ? std::string()
                                                           : selected.front()->text().toStdString());
    });
}

void CWindowParts::BuildMenu() {
    m_actions = BuildMenuBar(m_window, [this](int id) { OnCommand(id); });
    // Esc leaves, as the close box and "Beenden" do.
    auto* escape = new QAction(&m_window);
    escape->setShortcut(Qt::Key_Escape);
    m_window.addAction(escape);
    connect(escape, &QAction::triggered, this, [this] { OnCommand(cmd::kLeave); });
    AddMenuKeys(m_window, Action(cmd::kKickBlue));
    auto* rules = new QAction(&m_window);
    rules->setShortcut(Qt::Key_F1);
    m_window.addAction(rules);
    connect(rules, &QAction::triggered, this, &CWindowParts::ShowRules);
}

void CWindowParts::OnCommand(int id) {
    const Command* command = FindCommand(id);
    if (!command)
        return;
    if (command->flags & Command::kShout)
        return OnShoutCommand(id);
    if (const auto handler = m_handlers.find(id); handler != m_handlers.end())
        handler->second();
}

// The window's own commands; those of the network parts are bound where the parts are made.
void CWindowParts::BindCommands() {
    const auto bind = [this](int id, std::function<void()> handler) { m_handlers[id] = std::move(handler); };
    bind(cmd::kGameNew, [this] { OnGameNew(); });
    bind(cmd::kLeave, [this] { OnLeave(); });
    bind(cmd::kPlayerStats, [this] { OnPlayerStats(); });
    for (const auto& [id, level] : kLevelCommands)
        bind(id, [this, level] { OnComputerStrength(static_cast<int>(level)); });
    bind(cmd::kHint, [this] { OnHint(); });
    bind(cmd::kBackground, [this] { OnBackground(); });
    for (int id : {cmd::kLanguageDesktop, cmd::kLanguageGerman, cmd::kLanguageEnglish})
        bind(id, [this, id] { OnLanguage(id); });
    bind(cmd::kOnlineService, [this] { OnOnlineService(); });
    bind(cmd::kConsole, [this] { OnConsole(); });
    bind(cmd::kClearChat, [this] { OnClearChat(); });
    bind(cmd::kSoundsOn, [this] { OnSoundsOn(); });
    bind(cmd::kUpdateCheck, [this] { OnUpdateCheck(); });
    bind(cmd::kHelp, [this] { OnHelp(); });
}

void CWindowParts::NameControls() {
    for (int c = 0; c < kColours; ++c) {
        m_dieButton[static_cast<std::size_t>(c)]->setAccessibleName(DieButtonName(c));
        m_dieButton[static_cast<std::size_t>(c)]->setAccessibleDescription(
            DieFaceText(m_dieFace[static_cast<std::size_t>(c)]));
    }
    m_console->setAccessibleName(tr("Netzwerkkonsole"));
    m_console->SetPlaceholder(
        tr("Netzwerkkonsole: kein Server offen, keine Verbindung.\nServer öffnen: Alt+O, Verbinden: Alt+V"));
    m_players->setAccessibleName(tr("Spielerliste"));
    m_players->SetPlaceholder(tr("Spielerliste: wer im Netzwerk mitspielt"));
    m_chat->setAccessibleName(tr("Chat"));
    m_chatInput->setAccessibleName(tr("Chatzeile"));
    m_chatInput->setPlaceholderText(tr("Chatzeile: schreiben, mit der Eingabetaste senden"));
}

QLabel* CWindowParts::StatusLine() const {
    return m_statusLine;
}

// Only while a screen reader listens: the texts of 72 fields cost more than the rest of a move.
void CWindowParts::TellBoardChanges() {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent described(m_area, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(m_area);
    if (!board)
        return;
    const int first = board->childCount() - kAccessibleFields;
    const int mover = ActingColour();
    for (int n = 0; n < kAccessibleFields; ++n) {
        QString text = FieldText(m_game.State(), m_game.Cells(), AccessibleField(n), mover);
        if (text == m_fieldTexts[static_cast<std::size_t>(n)])
            continue;
        m_fieldTexts[static_cast<std::size_t>(n)] = std::move(text);
        QAccessibleEvent renamed(m_area, QAccessible::NameChanged);
        renamed.setChild(first + n);
        QAccessible::updateAccessibility(&renamed);
    }
}

// The field of the piece the arrow keys chose gets the focus, so that a screen reader reads it.
void CWindowParts::TellSelectedPiece() {
    const int mover = ActingColour();
    const int piece = m_keys.Selected();
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(m_area);
    if (mover < 0 || piece < 0 || !board)
        return;
    const int field = m_game.Cells().Piece(mover, piece);
    for (int n = 0; n < kAccessibleFields; ++n) {
        if (AccessibleField(n) != field)
            continue;
        QAccessibleEvent focus(m_area, QAccessible::Focus);
        focus.setChild(board->childCount() - kAccessibleFields + n);
        QAccessible::updateAccessibility(&focus);
        return;
    }
}

// --- layout -------------------------------------------------------------------------------------

QSize CWindowParts::OuterSize() const {
    return m_window.frameGeometry().size();
}

void CWindowParts::ResizeOuter(int width, int height) {
    const QSize frame = m_window.frameGeometry().size() - m_window.size();
    m_window.resize(width - frame.width(), height - frame.height());
}

void CWindowParts::LayoutPanel(QSize outer) {
    const int w = outer.width();
    const int h = outer.height();
    // The panel keeps its formulas and moves right by what the grown board takes.
    m_boardScale = BoardScale(m_area->size(), m_consoleVisible);
    const int dx = static_cast<int>(std::lround(kBoardWidth * (m_boardScale - 1)));
    const int q = (w - dx - 406) / 3;
    const auto place = [](QWidget* control, int x, int y, int width, int height) {
        control->setVisible(width > 0 && height > 0);
        if (width > 0 && height > 0)
            control->setGeometry(x, y, width, height);
    };
    place(m_chat, 426 + dx, 71, w - dx - 444, h - 162);
    m_welcome->setGeometry(m_chat->geometry());
    m_welcome->setVisible(m_chat->isVisibleTo(m_area) && WelcomeWanted());
    place(m_chatInput, 426 + dx, h - 82, w - dx - 444, 20);
    place(m_console, 426 + dx, 8, 2 * q - 32, 54);
    place(m_players, 2 * q + 401 + dx, 8, w - dx - 2 * q - 420, 54);
    const double s = m_boardScale;
    for (int c = 0; c < kColours; ++c) {
        const QPoint at = kDieButtonAt[static_cast<std::size_t>(c)];
        m_dieButton[static_cast<std::size_t>(c)]->setGeometry(
            QRectF(at.x() * s, at.y() * s, kDieButtonSize * s, kDieButtonSize * s).toRect());
        m_dieButton[static_cast<std::size_t>(c)]->setIconSize(QSize(32, 32) * s);
    }
    // Under the board, in whatever height the window leaves there.
    const int top = static_cast<int>(407 * s);
    m_statusLine->setGeometry(8, top, static_cast<int>(410 * s), std::max(16, m_area->height() - top));
    // The line grows with the board it stands under.
    QFont statusFont = m_window.font();
    statusFont.setBold(true);
    if (statusFont.pixelSize() > 0)
        statusFont.setPixelSize(static_cast<int>(std::lround(statusFont.pixelSize() * s)));
    else
        statusFont.setPointSizeF(statusFont.pointSizeF() * s);
    m_statusLine->setFont(statusFont);
}

void CWindowParts::Resized() {
    LayoutPanel(OuterSize());
    ReloadBackground();
}

void CWindowParts::OnConsole() {
    const QPoint topLeft = m_window.pos();
    m_consoleVisible = !m_consoleVisible;
    Action(cmd::kConsole)->setChecked(m_consoleVisible);
    ResizeOuter(m_consoleVisible ? kConsoleWidth : kBoardOnlyWidth, kHeight);
    m_window.move(topLeft);
}

void CWindowParts::OnClearChat() {
    m_chat->clear();
    m_chatInput->clear();
}

// --- painting and the background ------------------------------------------------------------------

CBoardCache::Key CWindowParts::BoardCacheKey(const QImage& device, const QTransform& toDevice) const {
    const QBrush& fill = m_window.palette().brush(m_window.backgroundRole());
    if (fill.style() != Qt::SolidPattern)
        return {};
    return CBoardCache::MakeKey(
        device, toDevice, QRectF(0, 0, kBoardWidth * m_boardScale, kBoardHeight * m_boardScale), fill.color(),
        m_boardScale, m_painter.Scale(), m_background.Loaded() ? m_background.Pixmap().cacheKey() : 0);
}

void CWindowParts::DrawBoardLayer(QPainter& painter) {
    if (m_background.Loaded())
        painter.drawPixmap(0, 0, m_background.Pixmap());
    painter.save();
    painter.scale(m_boardScale, m_boardScale);
    m_painter.DrawCentre(painter);
    m_painter.DrawFields(painter);
    painter.restore();
}

// Before the window is mapped, through the transform its first paint will have.
void CWindowParts::PrepareBoardCache() {
    QBackingStore* store = m_window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    const qreal ratio = m_window.devicePixelRatio();
    m_painter.SetScale(ratio * m_boardScale > 1 ? 2 : 1);
    const QPoint at = m_area->mapTo(&m_window, QPoint());
    const auto key = BoardCacheKey(*static_cast<QImage*>(device), QTransform::fromTranslate(at.x(), at.y()) *
                                                                      QTransform::fromScale(ratio, ratio));
    if (key.format != QImage::Format_Invalid)
        m_boardCache.Prepare(key, [this](QPainter& painter) { DrawBoardLayer(painter); });
}

// The menu and the controls on the board painted once, before the window is mapped, into pictures that
// are thrown away: the glyphs of their fonts at the window's pixel ratio and the style's pictures are
// then at hand, and the first frame does not rasterise them while the window stands blank.
void CWindowParts::WarmUpControls() {
    QBackingStore* store = m_window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    // The backing store's format, so that the glyphs are rasterised as its paint will ask for them.
    const QImage::Format format = device && device->devType() == QInternal::Image
                                      ? static_cast<QImage*>(device)->format()
                                      : QImage::Format_RGB32;
    const qreal ratio = m_window.devicePixelRatio();
    QList<QWidget*> controls = m_area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    controls.append(m_window.menuBar());
    for (QWidget* control : controls) {
        if (!control->isVisible() || control->size().isEmpty())
            continue;
        QImage scratch(control->size() * ratio, format);
        scratch.setDevicePixelRatio(ratio);
        control->render(&scratch);
    }
}

// The layer from the cache where the paint goes to the window's own pixels as the cache was drawn
// for; drawn anew into the cache when the size or the background changed. A grab draws afresh.
bool CWindowParts::CopyBoardLayer(QPainter& painter, const QBrush& fill) {
    const QPaintEngine* engine = painter.paintEngine();
    QBackingStore* store = m_window.backingStore();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || !store || device != store->paintDevice() || device->devType() != QInternal::Image)
        return false;
    const auto key = BoardCacheKey(*static_cast<QImage*>(device), painter.deviceTransform());
    if (key.format == QImage::Format_Invalid)
        return false;
    if (!(m_boardCache.CurrentKey() == key))
        m_boardCache.Prepare(key, [this](QPainter& layer) { DrawBoardLayer(layer); });
    // Around the layer the window's colour and the background picture, which the layer holds within.
    const QTransform& toDevice = painter.deviceTransform();
    const QTransform toArea = toDevice.inverted();
    const QRegion around =
        QRegion(toDevice.mapRect(QRectF(m_area->rect())).toAlignedRect()) - m_boardCache.Pixels();
    for (const QRect& rect : around)
        painter.fillRect(toArea.mapRect(QRectF(rect)), fill);
    if (m_background.Loaded())
        painter.drawPixmap(0, 0, m_background.Pixmap());
    m_boardCache.Copy(painter);
    return true;
}

void CWindowParts::Paint(QPainter& painter) {
    // The double-size images whenever a board pixel covers more than one screen pixel.
    m_painter.SetScale(painter.device()->devicePixelRatio() * m_boardScale > 1 ? 2 : 1);
    // The area paints all it is asked for, the window's colour included: the window does not fill
    // what the board layer covers first.
    const QBrush& fill = m_window.palette().brush(m_window.backgroundRole());
    if (!CopyBoardLayer(painter, fill)) {
        painter.fillRect(m_area->rect(), fill);
        DrawBoardLayer(painter);
    }
    painter.save();
    painter.scale(m_boardScale, m_boardScale);
    m_painter.DrawPieces(painter, m_game.Cells(), m_game.State().g_finished);
    m_keys.Paint(painter, m_dieFace, m_area->hasFocus());
    painter.restore();
    m_timers[timer::kFlash]->stop();
    if (!m_painted) {
        m_painted = true;
        // Wall-clock milliseconds, so that a start-up measurement can compare it with its own clock.
        qCInfo(lcShell, "first paint at %lld", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    }
}

void CWindowParts::DrawField(int field, int, int mask) {
    // Every paint draws the board from the cells, which already hold the move.
    if (const auto corner = g_fieldXY[field]) {
        const int size = mask == bmp::kTrackMask ? kTrackImageSize : kSmallImageSize;
        m_area->update(QRectF(corner->x * m_boardScale, corner->y * m_boardScale, size * m_boardScale,
                              size * m_boardScale)
                           .toAlignedRect());
    }
    ScheduleStatus();
}

void CWindowParts::RedrawBoard() {
    m_area->update();
    ScheduleStatus();
}

// Once per round of the event loop, after whatever changed the game.
void CWindowParts::ScheduleStatus() {
    if (m_statusScheduled)
        return;
    m_statusScheduled = true;
    // While the computer plays, a line every 100 ms is as much as anybody reads; laying it out after
    // each of its moves would cost more than the moves.
    const int delayMs = m_game.ComputerTickActs() ? 100 : 0;
    QTimer::singleShot(delayMs, this, [this] {
        m_statusScheduled = false;
        RefreshStatus();
    });
}

bool CWindowParts::WelcomeWanted() const {
    return m_game.State().g_netRole == kNotNetworked && m_chat->document()->isEmpty();
}

void CWindowParts::UpdateGameCommands() {
    const bool alone = m_game.State().g_netRole == kNotNetworked;
    Action(cmd::kSaveGame)->setEnabled(alone);
    Action(cmd::kLoadGame)->setEnabled(alone);
    Action(cmd::kUndoMove)->setEnabled(m_game.CanUndo());
    Action(cmd::kHint)->setEnabled(m_keys.HintAvailable(m_dieFace));
}

void CWindowParts::RefreshStatus() {
    m_status.Observe(m_game.State(), m_game.Cells());
    UpdateGameCommands();
    const bool welcome = m_chat->isVisibleTo(m_area) && WelcomeWanted();
    if (welcome)
        m_welcome->ShowPlayers(m_game.State());
    if (welcome != m_welcome->isVisibleTo(m_area))
        m_welcome->setVisible(welcome);
    QString text = StatusText(m_game.State(), m_game.Cells(), m_dieFace, m_status.FinishOrder());
    // A player who is to act while typing learns where the keys went and how to get them back.
    if (m_chatInput->hasFocus() && m_keys.ActingColour(m_dieFace) >= 0)
        text = tr("Die Tasten schreiben in die Chatzeile; Tab führt zum Brett.") + QLatin1Char(' ') + text;
    // Laying the line out again costs more than the rest of a computer's move.
    const QString line = m_status.Note().isEmpty() ? text : m_status.Note() + ' ' + text;
    if (line != m_statusLine->text()) {
        m_statusLine->Say(line);
        TellBoardChanges();
    }
    // Only the marks that come and go: a whole board painted after every throw costs more than the game.
    QRegion marks;
    for (const QRect& rect : m_keys.MarkedRegion(m_dieFace))
        marks += QRectF(rect.x() * m_boardScale, rect.y() * m_boardScale, rect.width() * m_boardScale,
                        rect.height() * m_boardScale)
                     .toAlignedRect();
    m_area->update(m_marks.united(marks));
    m_marks = marks;
}

void CWindowParts::ClickBoard(QPoint at) {
    const Point point{at.x(), at.y()};
    const auto field = FieldAt(point);
    const QString refusal = field ? RefusalText(m_game.State(), m_game.Cells(), *field) : QString();
    const CCellStore before = m_game.Cells();
    m_game.OnLButtonUp(point);
    bool unchanged = true;
    for (int c = 0; c < kColours; ++c)
        for (int i = 0; i < kPiecesPerColour; ++i)
            unchanged = unchanged && before.Piece(c, i) == m_game.Cells().Piece(c, i);
    if (unchanged && !refusal.isEmpty())
        ShowNote(refusal);
}

// Whatever changed before stays observed, so that the note is not taken for old news.
void CWindowParts::ShowNote(const QString& note) {
    m_status.Observe(m_game.State(), m_game.Cells());
    m_status.SetNote(note);
    RefreshStatus();
}

bool CWindowParts::BoardKey(int key) {
    QString note;
    const int selected = m_keys.Selected();
    if (!m_keys.KeyPress(key, m_dieFace, note))
        return false;
    if (m_keys.Selected() != selected)
        TellSelectedPiece();
    if (note.isEmpty())
        RefreshStatus();
    else
        ShowNote(note);
    return true;
}

void CWindowParts::OnBackground() {
    if (m_background.Choose(m_ui, &m_window, OuterSize()))
        m_area->update();
}

void CWindowParts::OnLanguage(int command) {
    const QString code = command == cmd::kLanguageGerman    ? QStringLiteral("de")
                         : command == cmd::kLanguageEnglish ? QStringLiteral("en")
                                                            : QString();
    if (!m_settings.Store(setting::kLanguage, code))
        m_ui.Notify(&m_window, WindowErrorCaption(),
                    tr("Die Sprache konnte nicht in %1 gespeichert werden; sie gilt bis zum Ende des Spiels.")
                        .arg(QDir::toNativeSeparators(m_settings.File())),
                    MsgIcon::Exclamation);
    TickLanguage();
    if (m_translations)
        m_translations->Apply(ChooseLanguage(code, QLocale::system().uiLanguages()));
}

void CWindowParts::OnOnlineService() {
    COnlineServiceDlg dialog(m_ui, m_settings, &m_window);
    if (dialog.exec() == QDialog::Accepted)
        m_fetcher->Configure(m_settings);
}

void CWindowParts::TickLanguage() {
    const QString code = m_settings.Value(setting::kLanguage);
    Action(cmd::kLanguageGerman)->setChecked(code == QLatin1String("de"));
    Action(cmd::kLanguageEnglish)->setChecked(code == QLatin1String("en"));
    Action(cmd::kLanguageDesktop)->setChecked(code != QLatin1String("de") && code != QLatin1String("en"));
}

void CWindowParts::Retranslate() {
    RetranslateMenuBar(m_window);
    NameControls();
    // A note in the language before would stand beside a line in the new one.
    m_status.SetNote({});
    RefreshStatus();
}

void CWindowParts::ReloadBackground() {
    m_background.Reload(OuterSize());
    m_area->update();
}

// --- timers -------------------------------------------------------------------------------------

void CWindowParts::OnTimer(int id) {
    switch (id) {
    case timer::kComputer:
        m_game.OnComputerTimer();
        break;
    case timer::kFlash:
        QApplication::alert(&m_window);
        break;
    case timer::kGuestbook:
        m_online->OnGuestbookTimer();
        break;
    case timer::kConnectProgress:
        ConnectProgressTick();
        break;
    default:
        break;
    }
}

void CWindowParts::RestartComputerTimer(unsigned intervalMs) {
    m_computerTimer->Start(intervalMs);
}

void CWindowParts::StopComputerTimer() {
    m_computerTimer->Stop();
}

// --- what the rules cause -----------------------------------------------------------------------

void CWindowParts::SetDieFace(int colour, int icon) {
    // The same face again repaints nothing: a button given an icon repaints and lays out anew.
    if (std::exchange(m_dieFace[static_cast<std::size_t>(colour)], icon) != icon) {
        m_dieButton[static_cast<std::size_t>(colour)]->setIcon(m_faceIcons.Icon(icon));
        m_dieButton[static_cast<std::size_t>(colour)]->setAccessibleDescription(DieFaceText(icon));
    }
    // A face changes with every turn: the computer may have got one.
    m_computerTimer->Poke();
    ScheduleStatus();
}

void CWindowParts::AppendLine(std::string_view text, Rgb colour, bool newLine) {
    m_chat->AppendLine(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), ToQColor(colour),
                       newLine);
}

void CWindowParts::AppendText(std::string_view text, Rgb colour, bool newLine) {
    m_chat->AppendLine(QCoreApplication::translate(kRulesTextContext, std::string(text).c_str()),
                       ToQColor(colour), newLine);
}

// --- network play -------------------------------------------------------------------------------

int CWindowParts::ConnectTimeoutMs() const {
    bool numeric = false;
    const int ms = m_settings.Value(setting::kConnectTimeoutMs).toInt(&numeric);
    return numeric && ms > 0 ? ms : 10000;
}

void CWindowParts::ConnectProgressTick() {
    m_connect->ProgressTick();
}

void CWindowParts::ClearChatInput() {
    m_chatInput->clear();
}

void CWindowParts::OnServerNotice(net::ServerNotice notice) {
    m_boxes.ShowServerNotice(notice, Server() ? Server()->Options().homePage : QString());
}

void CWindowParts::ClearConsole() {
    m_console->clear();
}

void CWindowParts::SetConsoleLine(int index, std::string_view text) {
    while (m_console->count() <= index)
        m_console->addItem(QString());
    m_console->item(index)->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CWindowParts::StartFlashing() {
    m_timers[timer::kFlash]->start(timer::kFlashMs);
}

// The keys stay where the player put them: a turn's end in a network game moving them to the chat
// line turned the next Space into a blank there, and a chat line's Space into a throw.
void CWindowParts::FocusChatInput() {}

void CWindowParts::StartCapturePoints(int colour) {
    m_online->CapturePointsWorker(colour);
}
void CWindowParts::StartFinishPoints(int colour, int points) {
    m_online->FinishPointsWorker(colour, points);
}

void CWindowParts::OnUpdateCheck() {
    m_online->StartUpdateCheck();
}

// --- commands -----------------------------------------------------------------------------------

void CWindowParts::OnGameNew() {
    m_ui.Ask(&m_window, WindowCaption(), tr("Aktuelles Spiel wirklich beenden?"), MsgIcon::Question,
             [this](MsgAnswer answer) {
                 if (answer == MsgAnswer::Yes)
                     m_game.OnGameNewConfirmed();
             });
}

void CWindowParts::OnComputerStrength(int level) {
    SetStrength(level);
    RememberChoices();
}

void CWindowParts::SetStrength(int level) {
    for (int c = 0; c < kColours; ++c)
        m_game.SetComputerStrength(c, static_cast<Strength>(level));
    ShowStrength();
}

// A saved game may give the colours different levels: then no level is ticked.
void CWindowParts::ShowStrength() {
    const Strength level = m_game.ComputerStrength(0);
    bool same = true;
    for (int c = 1; c < kColours; ++c)
        same = same && m_game.ComputerStrength(c) == level;
    for (const auto& [id, each] : kLevelCommands)
        Action(id)->setChecked(same && level == each);
}

void CWindowParts::OnHint() {
    QString note;
    if (m_keys.Hint(m_dieFace, note))
        TellSelectedPiece();
    ShowNote(note);
}

void CWindowParts::OnAgainstComputer() {
    if (m_game.State().g_netRole != kNotNetworked)
        return;
    for (int c = 0; c < kColours; ++c)
        m_game.SetComputer(c, c != kRed);
    for (int c = 0; c < kColours; ++c)
        SetDieFace(c, m_game.CurrentFace(c));
    RestartComputerTimer(m_game.State().g_computerSpeedMs);
    RememberChoices();
}

void CWindowParts::OnPlayerStats() {
    const GameState& s = m_game.State();
    if (s.IsOnlineClient())
        return;
    const bool greenWasComputer = s.g_computer[kGreen];
    StopComputerTimer();
    CStatsDlg dialog(m_game, m_ui, &m_window);
    if (s.g_onlineGame)
        for (int c = 0; c < kSeats; ++c)
            dialog.m_locked[static_cast<std::size_t>(c)] =
                s.g_publicGame || s.g_remotePlays[static_cast<std::size_t>(c)];
    // Escape keeps the checkbox changes, so it is followed up as OK is: otherwise new computer
    // colours would stand idle until the timer is started again.
    dialog.exec();

    if (s.g_onlineGame && s.g_computer[kGreen] != greenWasComputer) {
        const bool anyClientPlays = s.g_remotePlays[0] || s.g_remotePlays[1] || s.g_remotePlays[2];
        if (!s.g_computer[kGreen]) {
            m_game.SetHostBreak(false);
        } else if (anyClientPlays || !s.g_publicGame) {
            m_game.SetHostBreak(true);
        } else {
            m_ui.Notify(&m_window, tr("TAVO [KI]"),
                        tr("In einem Onlinespiel ist es nicht möglich, alle Spieler vom Computer "
                           "fahren zu lassen."),
                        MsgIcon::Exclamation);
            m_game.SetComputer(kGreen, false);
        }
    }
    for (int c = 0; c < kColours; ++c)
        SetDieFace(c, m_game.CurrentFace(c));
    if (s.g_publicGame && s.g_onlineGame && m_game.EnforcePublicSpeed())
        m_boxes.ShowServerNotice(net::ServerNotice::PublicSpeedLowered, {});
    RestartComputerTimer(s.g_computerSpeedMs);
    // What is chosen for a game at this computer; a network game's seats are the server's matter.
    if (s.g_netRole == kNotNetworked)
        RememberChoices();
}

// The chat input holds the focus during an online game, and a line edit claims keys such as
// Ctrl+A and Ctrl+K for itself. The window's menu keys (the shouts above all) come first.
// Return sends the chat line and does nothing else; the page keys scroll the chat view.
bool CWindowParts::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_chatInput)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Undo while typing is the line's own, not the game's.
        if (key->matches(QKeySequence::Undo))
            return QObject::eventFilter(watched, event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* action : m_window.findChildren<QAction*>())
            if (action->isEnabled() && action->shortcut() == pressed)
                return true; // not accepted: the shortcut fires
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (!key->isAutoRepeat())
                OnChatEnter();
            return true;
        }
        if (plain && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            m_chat->verticalScrollBar()->triggerAction(key->key() == Qt::Key_PageUp
                                                           ? QAbstractSlider::SliderPageStepSub
                                                           : QAbstractSlider::SliderPageStepAdd);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CWindowParts::OnSoundsOn() {
    m_soundsOn = !m_soundsOn;
    Action(cmd::kSoundsOn)->setChecked(m_soundsOn);
}

void CWindowParts::OnShoutCommand(int command) {
    const Shout* shout = FindShoutByCommand(command);
    if (!shout)
        return;
    if (!m_soundsOn)
        m_ui.Notify(&m_window, tr("TAVO [Sounds]"),
                    tr("Das Abspielen der Sounds muss im Menü aktiviert werden.\n(Sounds->Sounds "
                       "aktiviert anklicken)"),
                    MsgIcon::Exclamation);
    SendShout(shout->number);
}

void CWindowParts::SendShout(int number) {
    switch (m_game.State().g_netRole) {
    case kClient:
        // It comes back from the server like everyone else's.
        m_packets.SendShoutToServer(number);
        break;
    case kServer:
        m_packets.SendShoutToClients(kGreen, number);
        PlayShout(number, kGreen);
        break;
    default:
        PlayShout(number, -1);
        break;
    }
}

void CWindowParts::PlayShout(int number, int colour) {
    const GameState& s = m_game.State();
    if (colour >= 0 && colour < kColours) {
        const QColor own = ToQColor(s.g_textColour[static_cast<std::size_t>(colour)]);
        m_chat->AppendLine(QStringLiteral("("), own, true);
        m_chat->AppendLine(QString::fromUtf8(s.g_playerName[static_cast<std::size_t>(colour)]), own, false);
        m_chat->AppendLine(QStringLiteral(")"), own, false);
    }
    const Shout* shout = FindShout(number);
    if (!shout)
        return;
    if (colour >= 0 && colour < kColours)
        m_chat->AppendLine(QCoreApplication::translate("tavo::Shouts", shout->chatText),
                           ToQColor(s.g_systemColour), false);
    if (!m_soundsOn)
        return;
    const QString folder = ShoutFolder(m_startDir, m_soundFolders);
    const QString file = QFileInfo(QString::fromLatin1(shout->file)).fileName();
    if (m_ui.PlaySound(QDir::toNativeSeparators(QDir(folder).filePath(file))) != SoundResult::FileMissing)
        return;
    const QString question =
        tr("Die Sounddatei(en) wurde(n) nicht im Ordner\n\n%1\n\ngefunden. Möchtest Du jetzt "
           "die TAVO-Sounds (263kB) herunterladen?")
            .arg(folder);
    // Asked at most once at a time: a shout from the network while the box is open finds it there.
    if (m_askingForSounds)
        return;
    m_askingForSounds = true;
    m_ui.Ask(&m_window, tr("TAVO [Sound Download]"), question, MsgIcon::Question,
             [this](MsgAnswer answer) { OnSoundDownloadAnswer(answer); });
}

void CWindowParts::OnSoundDownloadAnswer(MsgAnswer answer) {
    m_askingForSounds = false;
    if (answer == MsgAnswer::No) {
        m_soundsOn = false;
        Action(cmd::kSoundsOn)->setChecked(false);
        return;
    }
    const QString address = m_settings.Value(setting::kSoundDownloadPage);
    if (address.isEmpty())
        m_ui.Notify(&m_window, tr("TAVO [Sound Download]"),
                    tr("Für den Download der Sounds ist keine Adresse eingestellt (%1 in tavo.conf).")
                        .arg(QLatin1String(setting::kSoundDownloadPage)),
                    MsgIcon::Exclamation);
    else
        m_ui.OpenUrl(QUrl(address));
}

void CWindowParts::OnHelp() {
    // A fresh install has no help page: the rules inside the program take its place.
    if (m_settings.Value(setting::kHelpPage).isEmpty()) {
        ShowRules();
        return;
    }
    CAboutDlg about(m_ui, m_settings, &m_window);
    connect(&about, &CAboutDlg::HelpPageFailed, this, &CWindowParts::ShowRules);
    about.exec();
}

void CWindowParts::ShowRules() {
    CRulesDlg rules(&m_window);
    rules.exec();
}

// --- leaving ------------------------------------------------------------------------------------

// Asks, then lets everything go; the window closes once a public listing is removed.
void CWindowParts::Leave() {
    if (m_leaving)
        return;
    m_ui.Ask(&m_window, WindowCaption(), tr("Spiel wirklich verlasssen?"), MsgIcon::Question,
             [this](MsgAnswer answer) {
                 if (answer == MsgAnswer::Yes)
                     LeaveConfirmed();
             });
}

void CWindowParts::LeaveConfirmed() {
    m_leaving = true;
    m_saved->KeepForNextStart();
    if (m_consoleVisible && !m_window.isMinimized())
        m_playerSettings.SaveWindow(m_window.isMaximized() ? m_startOuter : OuterSize(),
                                    m_window.isMaximized());
    m_packets.SetPort(nullptr);
    const bool listed = m_game.State().g_publicGame && m_game.State().g_netRole == kServer;
    m_admin->Drop();
    m_link->Drop();
    const auto closeNow = [this] {
        m_game.SetPublicGame(false);
        m_left = true;
        if (!m_inCloseEvent)
            m_window.close();
    };
    if (!listed)
        return closeNow();
    ClearConsole();
    SetConsoleLine(0, tr("Server wird geschlossen. Bitte warten...").toStdString());
    // Nothing more to do here while the listing goes; the window closes when it has.
    m_window.centralWidget()->setEnabled(false);
    m_window.menuBar()->setEnabled(false);
    m_admin->RemoveListing(closeNow);
}

void CWindowParts::OnLeave() {
    Leave();
}

void CWindowParts::CloseRequested(QCloseEvent* event) {
    if (!m_left) {
        // A scripted answer comes before Leave returns; a person's later, and closes again then.
        m_inCloseEvent = true;
        Leave();
        m_inCloseEvent = false;
    }
    if (m_left)
        event->accept();
    else
        event->ignore();
}

} // namespace tavo
