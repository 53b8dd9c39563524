-- Mixed sign-in / refresh load: one request in ten signs in, the others refresh a token
-- received earlier on this thread. Each refresh token is sent once (rotation would treat a
-- second use as theft and end the session).
-- Sign-ins go to the thread's own accounts in turn ("bench<thread>-<n>@example.test", n from 1 to
-- VELMORA_BENCH_ACCOUNTS, registered by run.sh): the service lets at most five sign-ins of one
-- address be under way at once, so a burst of guesses cannot outrun the lock, and one account
-- shared by every connection had most of its sign-ins refused 423.
local password = os.getenv("VELMORA_BENCH_PASSWORD")
local accounts = tonumber(os.getenv("VELMORA_BENCH_ACCOUNTS"))
local tokens = {}
local counter = 0
local signIns = 0
local wait = 0
statuses = {}

local threadCount = 0
local threads = {}
setup = function(thread)
  thread:set("id", threadCount)
  threadCount = threadCount + 1
  table.insert(threads, thread)
end

local function login()
  signIns = signIns + 1
  local email = string.format("bench%d-%d@example.test", id, signIns % accounts + 1)
  return wrk.format("POST", "/api/auth/login", {["Content-Type"] = "application/json"},
    string.format('{"email":"%s","password":"%s","trustedDeviceToken":null,"deviceName":"bench","deviceType":"bench"}',
      email, password))
end

-- A sign-in refused 503 (more sign-ins under way than the service hashes, by design) comes with
-- Retry-After; a client waits that long instead of signing in again at once.
delay = function()
  local ms = wait
  wait = 0
  return ms
end

request = function()
  counter = counter + 1
  if counter % 10 == 0 or #tokens == 0 then
    return login()
  end
  local token = table.remove(tokens, 1)
  return wrk.format("POST", "/api/auth/refresh", {["Content-Type"] = "application/json"},
    string.format('{"refreshToken":"%s"}', token))
end

response = function(status, headers, body)
  if status < 200 or status > 299 then
    local key = status .. " " .. (body:match('"error":"([^"]+)"') or "")
    statuses[key] = (statuses[key] or 0) + 1
    if status == 503 then wait = 1000 * (tonumber(headers["Retry-After"]) or 1) end
  end
  local token = body:match('"refreshToken":"([^"]+)"')
  if token then
    table.insert(tokens, token)
    if #tokens > 256 then table.remove(tokens, 1) end
  end
end

done = function(summary, latency, requests)
  local byStatus = {}
  for _, thread in ipairs(threads) do
    for key, n in pairs(thread:get("statuses")) do byStatus[key] = (byStatus[key] or 0) + n end
  end
  local parts = {}
  for key, n in pairs(byStatus) do table.insert(parts, key .. " " .. n) end
  table.sort(parts)
  io.write(string.format("non-2xx: %d [%s], time-outs: %d, socket errors: %d\n", summary.errors.status,
    table.concat(parts, ", "), summary.errors.timeout,
    summary.errors.connect + summary.errors.read + summary.errors.write))
end
