/*
 * Runs the session, the requests and the event batching of the SDK component. Awake installs the
 * response resolver and the hosts, Start or Init logs in, and ProcessLoginInfo stores the token
 * that background sends require. Events collect in a queue; full batches are sent by pool threads,
 * or from the main thread in a browser player. Both sides share the token and login timestamp
 * under sessionMutex_, plus a few atomics. Pool jobs hold a raw this, so ShutdownBackground has to
 * run before the members go away.
 */
#include "sdk/core/ORQService.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"
#include "platform/system/Log.h"
#include "platform/system/Settings.h"
#include "platform/system/Text.h"
#include "platform/system/WallClock.h"
#include "sdk/core/Constants.h"
#include "sdk/core/DomainHelper.h"
#include "sdk/core/Platform.h"
#include "sdk/core/UriExtension.h"

namespace orq {

// Separate from ORQCore::instance, which is a static of its own. Each class clears its pointer
// only while it still refers to the object going away.
ORQService* ORQService::instance = nullptr;

namespace {

// Zero or a negative setting means practically unlimited attempts: 0 becomes 2147483647, while 3
// stays 3.
int32_t Budget(int32_t loginRetry) { return loginRetry <= 0 ? std::numeric_limits<int32_t>::max() : loginRetry; }

// Drops the fraction, so 12.9 counts as 12. The clock offset is stored and read back through this
// same function, which keeps both sides in whole seconds.
int64_t WholeSecondsSinceStartup() {
  return static_cast<int64_t>(std::trunc(plat::Time::realtimeSinceStartup()));
}

}  // namespace

// The timestamp starts a day in the past so that the first 401 seen by RunRequestBlocking already
// passes its five-second check.
ORQService::ORQService()
    : loginTimestamp(plat::WallClock::Now() - std::chrono::hours(24)),
      sender_(std::make_unique<BackgroundSender>()) {}

ORQService::~ORQService() {
  ShutdownBackground();
  if (instance == this) instance = nullptr;
}

// Passes each field's present value as the fallback. ORQCore::Awake calls this before
// ORQService::Awake, because the latter applies environment to the hosts.
void ORQService::LoadSettings() {
  appId = plat::Settings::GetOr(SETTING_APP_ID, appId);
  loginRetry = plat::Settings::GetInt(SETTING_LOGIN_RETRY, loginRetry);
  logRuntime = plat::Settings::GetBool(SETTING_LOG_RUNTIME, logRuntime.load());
  autoLogin = plat::Settings::GetBool(SETTING_AUTO_LOGIN, autoLogin);
  if (auto env = plat::Settings::Get(SETTING_ENVIRONMENT)) {
    // The match is exact: "development" in lower case is logged as unknown and leaves environment
    // unchanged.
    if (*env == "Development" || *env == "1") environment = Environment::Development;
    else if (*env == "Production" || *env == "0") environment = Environment::Production;
    else plat::Log::Error("ORQ setting " + std::string(SETTING_ENVIRONMENT) + " unknown: " + *env);
  }
  if (auto ca = plat::Settings::Get(SETTING_CA_FILE); ca && !ca->empty()) {
    plat::HttpClient::SetCaFile(*ca);
  }
}

// ------------------------------------------------------------ lifecycle

void ORQService::Awake() {
  instance = this;
  // Done here and not in the constructor, because the virtual GetResponseResolver cannot reach the
  // derived class while the base is being constructed.
  responseResolver = std::make_shared<ResponseResolver>(GetResponseResolver());
  DomainHelper::SetDomain(environment);
}

void ORQService::Start() {
  if (autoLogin) Init(GetLoginInfo());
  // Runs once the login has been started, not once it has succeeded; onLogin reports success.
  if (sessionHooks.onStart) sessionHooks.onStart();
}

void ORQService::FixedUpdate() {
  const double dt = plat::Time::fixedDeltaTime();
  // Counted before the early return, so the score delay keeps running even when play time
  // reporting is off.
  timeSendScore += dt;
  const int32_t period = Constants::DelaySendTimePlay.load();
  if (period <= 0) return;
  timePlay += dt;
  if (timePlay >= period) {
    // The hook gets the full accumulated time, overshoot included, so the reset to 0 loses
    // nothing. With a period of 60 and a sum of 60.01, it receives 60.01.
    if (sessionHooks.onPlayTime) sessionHooks.onPlayTime(static_cast<float>(timePlay));
    timePlay = 0;
  }
}

void ORQService::OnApplicationPause(bool pause) {
  // The hook goes first so that events it queues are part of the flush below.
  if (sessionHooks.onPause) sessionHooks.onPause(pause);
  if (pause) FlushQueueOnPause();
}

void ORQService::OnApplicationQuit() {
  // The hook runs before the shutdown, while the sender still takes jobs.
  if (sessionHooks.onQuit) sessionHooks.onQuit();
  ShutdownBackground();
}

void ORQService::OnDestroy() {
  ShutdownBackground();
  if (instance == this) instance = nullptr;
}

// Reached from quit, OnDestroy and the destructors, so Shutdown has to accept repeated calls.
void ORQService::ShutdownBackground() {
  if (sender_) sender_->Shutdown();
}

// ------------------------------------------------------------ configuration and login

void ORQService::GetConfig(std::function<void(std::optional<ConfigResponse>)> onSuccess, const std::string& deviceId) {
  LoginInfo info = GetLoginInfo(appId);
  if (!deviceId.empty()) info.deviceId = deviceId;
  // A failure is answered with a default ConfigResponse through onSuccess, so the caller is not
  // told that the request failed.
  auto fallback = [onSuccess](int64_t, const std::string&) {
    if (onSuccess) onSuccess(ConfigResponse{});
  };
  // Values are percent-encoded so an id cannot change the query's shape;
  // ordinary ids come out unchanged.
  std::string url = DomainHelper::FormatUrl(DomainHelper::domainORQConfig,
                                            "/api/config?appId=" + UriExtension::EscapeDataString(info.appId) +
                                                "&deviceId=" + UriExtension::EscapeDataString(info.deviceId) +
                                                "&platform=" + std::to_string(info.os));
  try {
    RequestInfo request(url, "GET");
    request.SetTimeout(1);
    StartCoroutine(SendRequest<ConfigResponse>(std::move(request), onSuccess, fallback, false));
  } catch (const std::exception& e) {
    LogError(std::string("GetConfig: ") + e.what());
    fallback(0, e.what());
  }
}

void ORQService::SetEnvironment(Environment env) {
  environment = env;
  DomainHelper::SetDomain(env);
}

void ORQService::Init() {
  // With autoLogin on, Start performs the login itself, and a second one from the game is refused.
  if (autoLogin) {
    plat::Log::Error("autoLogin=true so can't call Init method");
    return;
  }
  Init(GetLoginInfo());
}

void ORQService::Init(Environment env) {
  SetEnvironment(env);
  Init();
}

void ORQService::Init(const std::string& deviceId) {
  // The identity is stored first because Init() picks it up through GetLoginInfo(), which returns
  // an existing loginInfo instead of building a new one.
  loginInfo = GetLoginInfo(appId);
  loginInfo->deviceId = deviceId;
  Init();
}

void ORQService::Init(Environment env, const std::string& deviceId) {
  loginInfo = GetLoginInfo(appId);
  loginInfo->deviceId = deviceId;
  Init(env);
}

// The order matters: the hosts are set before Login builds its URL, the old token is dropped so it
// cannot be used for the new session, and the budget is refilled because Login does nothing at 0.
// info may refer to *loginInfo itself, as it does when coming from Init().
void ORQService::Init(const LoginInfo& info) {
  plat::Log::Info("ORQ Environment: " + EnvironmentName(environment));
  loginInfo = info;
  DomainHelper::SetDomain(environment);
  ClearToken();
  retryCount = Budget(loginRetry);
  Login();
  StartCoroutine(IETryRelogin());
}

// Builds the identity on first use and keeps it, so a later change of appId has no effect here
// until an Init overload replaces it. The reference lets callers edit the stored object.
LoginInfo& ORQService::GetLoginInfo() {
  if (!loginInfo) loginInfo = GetLoginInfo(appId);
  return *loginInfo;
}

// Requires loginInfo to be set; Login and IETryRelogin both check that first. An exception while
// building becomes a log line and none.
std::optional<RequestInfo> ORQService::MakeLoginRequest() {
  const char* path = requestContentType == RequestContentType::MessagePack ? "/api/auth/sdk/login" : "/api/auth/login";
  try {
    RequestInfo request(DomainHelper::FormatUrl(DomainHelper::domainSSO, path), "POST");
    GetRequestResolver().Resolve(request, *loginInfo);
    return request;
  } catch (const std::exception& e) {
    LogError(std::string("Fail to login: ") + e.what());
    return std::nullopt;
  }
}

void ORQService::Login() {
  if (!loginInfo) return;
  loginInfo->appId = plat::Trim(loginInfo->appId);
  if (!loginInfo->IsValid() || retryCount <= 0) return;
  // Spent before the request is built, so an attempt that fails to build counts too. With
  // loginRetry at 3, a fourth call in a row without an accepted reply sends nothing.
  --retryCount;
  auto request = MakeLoginRequest();
  if (!request) return;
  StartCoroutine(SendRequest<LoginResponse>(
      std::move(*request), [this](std::optional<LoginResponse> reply) { ProcessLoginInfo(std::move(reply)); },
      [this](int64_t, const std::string& error) { LogError("Fail to login: " + error); }, false));
}

// Goes through Login and therefore uses up the same budget, which ends a series of empty-token
// replies once retryCount reaches 0.
plat::Routine ORQService::DelayedLogin(float seconds) {
  co_await plat::WaitRealtime(seconds);
  Login();
}

void ORQService::ProcessLoginInfo(std::optional<LoginResponse> reply) {
  try {
    if (!reply) throw std::runtime_error("login reply could not be read");
    if (reply->accessToken.empty()) {
      StartCoroutine(DelayedLogin(1.0f));
      return;
    }
    // A non-empty token refills the budget, so a later login starts with the full number of
    // attempts.
    retryCount = Budget(loginRetry);
    std::string token = reply->accessToken;
    // Spaces are removed wherever they stand: "ab cd" becomes "abcd".
    std::erase(token, ' ');
    // A token goes into a header line: control characters would let a reply
    // smuggle extra headers.
    if (std::any_of(token.begin(), token.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
      throw std::runtime_error("login reply carries an access token with control characters");
    SetToken(std::move(token));
    // Stores server time minus uptime, so that GetUTCTimeInTicks can add the current uptime back
    // without asking the server again.
    utcTimeFromStartUp = ClampTicks(reply->utcTime) - WholeSecondsSinceStartup() * kTicksPerSecond;
    shouldRelogin = false;
    UserId = reply->userId;
    // Zero and negative values are ignored and leave the present setting in force. The Constants
    // are process-wide, so the change also affects later LoginResponse defaults.
    if (reply->logBatchSize > 0) Constants::LogBatchSize = reply->logBatchSize;
    if (reply->delayTimeSendScore > 0) Constants::DelayTimeSendScore = reply->delayTimeSendScore;
    if (reply->delaySendTimePlay > 0) Constants::DelaySendTimePlay = reply->delaySendTimePlay;
    // Raised after the token, user id and tunables are in place, so a handler can send requests
    // right away.
    OnLoginSuccess.Raise();
    if (sessionHooks.onLogin) sessionHooks.onLogin();
    Log("ORQ login success, userId = " + UserId);
  } catch (const std::exception& e) {
    // Covers the whole block above: an exception from the onLogin hook schedules another login as
    // well.
    StartCoroutine(DelayedLogin(1.0f));
    LogException(e);
  }
}

// Polls on the main thread for the flag that RunRequestBlocking sets from a pool thread.
// ProcessLoginInfo clears the flag once it accepts a token, so a failed attempt is repeated on a
// later round. The loop itself does not spend retryCount.
plat::Routine ORQService::IETryRelogin() {
  while (true) {
    if (!loginInfo || !loginInfo->IsValid()) co_return;
    if (shouldRelogin) {
      if (auto request = MakeLoginRequest()) {
        // Waiting here keeps the loop from starting a second login while its own is still running.
        co_await SendRequest<LoginResponse>(
            std::move(*request), [this](std::optional<LoginResponse> reply) { ProcessLoginInfo(std::move(reply)); },
            [this](int64_t, const std::string&) { LogError("Fail to login"); }, false);
      }
    }
    co_await plat::WaitRealtime(0.1f);
  }
}

// ------------------------------------------------------------ logging

void ORQService::Log(const std::string& message) {
  if (logRuntime) plat::Log::Info(message);
}
void ORQService::LogError(const std::string& errorMessage) {
  if (logRuntime) plat::Log::Error(errorMessage);
}
void ORQService::LogWarning(const std::string& errorMessage) {
  if (logRuntime) plat::Log::Warning(errorMessage);
}
void ORQService::LogException(const std::exception& exception) {
  if (logRuntime) plat::Log::Error(std::string("Exception: ") + exception.what());
}
void ORQService::LogRequestInfo(const RequestInfo& requestInfo, long responseCode) {
  // Log would drop the text anyway; leaving early saves building it.
  if (!logRuntime) return;
  Log(requestInfo.uri.ToString() + ": " + std::to_string(responseCode) + " send " +
      std::to_string(requestInfo.bodyRaw.size()) + " bytes \n" + requestInfo.GetDataString());
}

// ------------------------------------------------------------ session

bool ORQService::IsLoggedIn() const {
  std::lock_guard lock(sessionMutex_);
  return !orqToken.empty();
}

// Returns a copy made under the lock, because the main thread may replace the string while a pool
// thread is still using its token.
std::string ORQService::GetToken() const {
  std::lock_guard lock(sessionMutex_);
  return orqToken;
}

// An empty token is the logged-out state that IsLoggedIn tests for.
void ORQService::ClearToken() { SetToken(""); }

void ORQService::SetToken(std::string token) {
  std::lock_guard lock(sessionMutex_);
  orqToken = std::move(token);
}

std::chrono::system_clock::time_point ORQService::GetLoginTimestamp() const {
  std::lock_guard lock(sessionMutex_);
  return loginTimestamp;
}

// If the server reported time T at 100 seconds of uptime, the offset is T minus 100 seconds in
// ticks, and at 160 seconds this returns T plus 60 seconds.
int64_t ORQService::GetUTCTimeInTicks() const {
  return utcTimeFromStartUp + WholeSecondsSinceStartup() * kTicksPerSecond;
}

bool ORQService::IsAllowSendScore() const { return timeSendScore >= Constants::DelayTimeSendScore.load(); }

bool ORQService::IsBrowserPlayer() { return LoginInfo::GetOS() == Platform::WEBGL; }

// ------------------------------------------------------------ pipeline

ORQService::PendingHttp::~PendingHttp() {
  // Dropping the last reference to an unfinished transfer cancels it; an id of 0 means Send has
  // not supplied one yet.
  if (!done && id != 0) plat::HttpClient::Main().Cancel(id);
}

std::shared_ptr<ORQService::PendingHttp> ORQService::StartTransfer(plat::HttpRequest request) {
  auto pending = std::make_shared<PendingHttp>();
  // The callback holds a weak reference on purpose. A strong one would keep the object alive until
  // the reply came, so abandoning the transfer would no longer cancel it. A reply that arrives
  // after the owner is gone is ignored.
  std::weak_ptr<PendingHttp> weak = pending;
  pending->id = plat::HttpClient::Main().Send(std::move(request), [weak](const plat::HttpResponse& response) {
    if (auto p = weak.lock()) {
      p->response = response;
      p->done = true;
    }
  });
  return pending;
}

void ORQService::HandleFailedReply(ReplyKind kind, const plat::HttpResponse& response,
                                   const ErrorCallback& errorCallback) {
  const long status = response.status;
  const bool plain = kind == ReplyKind::Plain;
  std::optional<ErrorMessage> errorMessage;
  auto readErrorBody = [&] {
    if (!response.body.empty()) errorMessage = ORQSerializer::Deserialize<ErrorMessage>(response.body, GetResolver());
  };
  if (plain) readErrorBody();  // so an unreadable body is logged even on 401 and 600
  // This path starts a new login and returns without calling errorCallback. The token is cleared
  // first, so IsLoggedIn is false until the new login succeeds.
  if (status == 401) {
    ClearToken();
    Login();
    return;
  }
  if (plain && status == StatusCode::Maintain) {
    ClearToken();
    // Handlers receive the server's message, or an empty string when the body was empty or
    // unreadable.
    OnMaintain.Raise(errorMessage ? errorMessage->Message : std::string());
    return;
  }
  if (!plain) readErrorBody();
  const std::string transportError = HttpStatus::TransportErrorText(response);
  if (errorMessage) {
    try {
      if (errorCallback) errorCallback(status, errorMessage->Message);
      LogError(errorMessage->Message);
      return;
    } catch (const std::exception&) {
      // For a plain reply the exception is swallowed, and the callback is called again below with
      // the transport text.
      if (!plain) throw;  // reported as a failure of the reply's handling (500)
    }
  }
  if (errorCallback) errorCallback(status, transportError);
  LogError(transportError);
}

void ORQService::CallError(const ErrorCallback& errorCallback, int64_t status, const std::string& message) {
  if (!errorCallback) return;
  // An exception from the game's callback ends here as a log line and does not unwind into the
  // code reporting the error.
  try {
    errorCallback(status, message);
  } catch (const std::exception& e) {
    LogException(e);
  }
}

std::future<void> ORQService::SendRequestAsync(RequestInfo requestInfo) {
  // Without a login nothing is sent, and the future is ready at once, so waiting on it does not
  // block.
  if (!IsLoggedIn()) {
    std::promise<void> done;
    done.set_value();
    return done.get_future();
  }
  auto shared = std::make_shared<RequestInfo>(std::move(requestInfo));
  return sender_->Post([this, shared] { RunRequestBlocking(*shared); });
}

// Runs on a pool thread. Touches only the token, the relogin flag and the
// timestamp (under sessionMutex_ / atomic) and the thread-safe log; the pool is
// joined before this component goes away.
void ORQService::RunRequestBlocking(RequestInfo& requestInfo) {
  // Read again here because the token may have been cleared between posting the job and running
  // it.
  std::string token = GetToken();
  if (token.empty()) return;
  try {
    plat::HttpResponse response = sender_->SendBlocking(requestInfo.ToHttpRequestMessage(token));
    LogRequestInfo(requestInfo, response.status);
    // Thrown so that a missing reply is logged by the catch below like other failures.
    if (response.status == 0) throw std::runtime_error(HttpStatus::TransportErrorText(response));
    if (response.status >= 200 && response.status <= 299) {
      // Runs on the pool thread, so the callback must not touch state that belongs to the main
      // thread.
      if (requestInfo.callback) requestInfo.callback(response.body);
    } else if (response.status == 401) {
      std::lock_guard lock(sessionMutex_);
      auto now = plat::WallClock::Now();
      // Several sends may fail with the same expired token. After a 401 at 0 seconds, those at 1
      // and 4 seconds are ignored, while one at 6 seconds requests a login again.
      if (now - loginTimestamp > std::chrono::seconds(5)) {
        loginTimestamp = now;
        shouldRelogin = true;
      }
    } else {
      LogError(HttpStatus::ReasonPhrase(response.status));
    }
  } catch (const std::exception& e) {
    LogException(e);
  }
}

// ------------------------------------------------------------ event batching

std::string ORQService::EventBatchUrl() const {
  // Called on the main thread, with the result handed to pool jobs, because domainORQ is a plain
  // static string with no lock.
  return DomainHelper::FormatUrl(DomainHelper::domainORQ, requestContentType == RequestContentType::MessagePack
                                                              ? "/api/analytic/log/event/batch"
                                                              : "/api/analytic/log/eventbatch");
}

void ORQService::AddLogRequestToQueue(EventItem eventItem) {
  // An event logged while offline is dropped, not kept for later.
  if (!plat::Network::IsReachable()) return;
  if (IsBrowserPlayer()) requestQueueMainThread.push_back(std::move(eventItem));
  else requestQueue.Enqueue(std::move(eventItem));
  SendQueue();
}

void ORQService::SendQueue() {
  if (!plat::Network::IsReachable()) return;
  // The lower bound of 1 matters: with a size of 0 the loop below would never end.
  const size_t size = static_cast<size_t>(std::max<int32_t>(1, Constants::LogBatchSize.load()));
  if (IsBrowserPlayer()) {
    // With a size of 10 and 23 queued events, two batches of ten go out and three events stay.
    while (requestQueueMainThread.size() >= size) {
      std::vector<EventItem> batch;
      while (batch.size() < size && !requestQueueMainThread.empty()) {
        batch.push_back(std::move(requestQueueMainThread.front()));
        requestQueueMainThread.pop_front();
      }
      SendEventBatchMainThread(std::move(batch));
    }
    return;
  }
  // The main thread only sets full batches aside; a pool thread moves them out, builds the
  // body and sends, so a call that completes a batch costs about as little as any other.
  bool reserved = false;
  while (requestQueue.ReserveFullBatch(size, BackgroundSender::MAX_PENDING_JOBS)) reserved = true;
  // A call that completed no batch ends here, before any work on the URL or the pool.
  if (!reserved) return;
  // The URL is rebuilt only when the host or content type has changed. The comparison needs no
  // lock because pool threads do not touch these fields; they only copy batchUrl_, so just its
  // replacement is locked.
  if (!batchUrl_ || batchUrlHost_ != DomainHelper::domainORQ || batchUrlType_ != requestContentType) {
    batchUrlHost_ = DomainHelper::domainORQ;
    batchUrlType_ = requestContentType;
    auto url = std::make_shared<const std::string>(EventBatchUrl());
    std::lock_guard lock(batchUrlMutex_);
    batchUrl_ = std::move(url);
  }
  // The drain is counted before it is posted, and a refused post gives the slot back.
  if (TryAddDrain() && !sender_->TryPost([this] { DrainReservedBatches(); })) --drains_;
}

// The shared pointer keeps the string alive for a drain in mid-send even if SendQueue installs a
// new one.
std::shared_ptr<const std::string> ORQService::BatchUrl() const {
  std::lock_guard lock(batchUrlMutex_);
  return batchUrl_;
}

// Claims a slot without exceeding the thread count. A failed exchange reloads n and the loop
// checks the limit again, so of two threads competing for the last slot one wins and the other
// gets false.
bool ORQService::TryAddDrain() {
  size_t n = drains_.load();
  while (n < BackgroundSender::DEFAULT_THREADS)
    if (drains_.compare_exchange_weak(n, n + 1)) return true;
  return false;
}

// Enters with its slot in drains_ already taken by TryAddDrain, and each way out has to give that
// slot back exactly once.
void ORQService::DrainReservedBatches() {
  while (!sender_->stopping()) {
    std::vector<EventItem> batch = requestQueue.TakeReservedBatch();
    if (batch.empty()) {
      // A batch reserved while this drain was leaving saw it still counted: look once more.
      --drains_;
      if (requestQueue.reservedBatches() == 0 || !TryAddDrain()) return;
      continue;
    }
    // Help is requested before this drain blocks on its own send, so a backlog brings in further
    // drains one by one up to the limit.
    if (requestQueue.reservedBatches() > 0 && TryAddDrain() && !sender_->TryPost([this] { DrainReservedBatches(); }))
      --drains_;
    // A batch taken before the first login is dropped, as the sender requires a login.
    if (IsLoggedIn()) SendEventBatchBlocking(*BatchUrl(), batch);
  }
  // Reached when the sender is stopping; the exit inside the loop has already given its slot back.
  --drains_;
}

void ORQService::SendEventBatchMainThread(std::vector<EventItem> batch) {
  if (batch.empty()) return;
  try {
    RequestInfo request(EventBatchUrl(), "POST");
    GetRequestResolver().Resolve(request, batch);
    StartRequest<std::string>(std::move(request), nullptr, nullptr, true);
  } catch (const std::exception& e) {
    LogException(e);
  }
}

std::future<void> ORQService::SendEventBatchBackgroundThread(std::vector<EventItem> batch) {
  // The batch is discarded here when nobody is logged in, and the returned future is already
  // complete.
  if (batch.empty() || !IsLoggedIn()) {
    std::promise<void> done;
    done.set_value();
    return done.get_future();
  }
  // The body is built on the pool thread: the main thread only hands the events over.
  auto events = std::make_shared<std::vector<EventItem>>(std::move(batch));
  // The URL is computed in the capture list, so it is fixed on the main thread before the job is
  // posted.
  return sender_->Post([this, events, url = EventBatchUrl()] { SendEventBatchBlocking(url, *events); });
}

// Builds and sends one batch on the calling pool thread. Exceptions stop here, so a drain or flush
// can go on with its next batch.
void ORQService::SendEventBatchBlocking(const std::string& url, const std::vector<EventItem>& batch) {
  try {
    RequestInfo request(url, "POST");
    GetRequestResolver().Resolve(request, batch);
    RunRequestBlocking(request);
  } catch (const std::exception& e) {
    LogException(e);
  }
}

void ORQService::FlushQueueOnPause() {
  // Leaving early keeps the queued events in place for a later send.
  if (!IsLoggedIn() || !plat::Network::IsReachable()) return;
  if (IsBrowserPlayer()) {
    // A hidden tab may be closed: what is queued goes now, as the page's own fetches, in
    // queue order (full batches, then the rest).
    SendQueue();
    std::vector<EventItem> rest(std::make_move_iterator(requestQueueMainThread.begin()),
                                std::make_move_iterator(requestQueueMainThread.end()));
    // The moved-from events are still in the container and must go, or they would be sent again as
    // empty ones.
    requestQueueMainThread.clear();
    SendEventBatchMainThread(std::move(rest));
    return;
  }
  // The batches go one after another on a pool thread; the hook returns now.
  std::string url = EventBatchUrl();
  sender_->Post([this, url] { FlushJob(url); });
}

void ORQService::FlushJob(const std::string& url) {
  auto sendNow = [this, &url](const std::vector<EventItem>& batch) {
    if (!batch.empty()) SendEventBatchBlocking(url, batch);
  };
  while (!sender_->stopping()) {
    // Read again for each batch, since a login reply may change the size meanwhile.
    const size_t size = static_cast<size_t>(std::max<int32_t>(1, Constants::LogBatchSize.load()));
    auto batch = requestQueue.DequeueFullBatch(size);
    if (batch.empty()) break;
    sendNow(std::move(batch));
  }
  // The loop may have ended because of a shutdown, in which case the remainder is not taken from
  // the queue.
  if (sender_->stopping()) return;
  // Takes whatever is left, without a limit, as one last batch: 23 events with a size of 10 go out
  // as 10, 10 and 3.
  sendNow(requestQueue.DequeueUpTo(std::numeric_limits<size_t>::max()));
}

}  // namespace orq
