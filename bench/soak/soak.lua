-- Soak mix, one connection per wrk thread (run with -t equal to -c): each thread signs in as the
-- demo learner and then, in turn, answers the simulation it started (a new one once it ends),
-- takes and answers learning questions and reads its progress. It signs in again every 500
-- requests. Replies other than 2xx are counted by wrk and the first few are printed.
local email = os.getenv("VELMORA_SOAK_EMAIL")
local password = os.getenv("VELMORA_SOAK_PASSWORD")
local letters = {"A", "B", "C", "AB", "AC", "BC"}
local token, examId, learning
local questions = {}
local counter, printed = 0, 0
local pending

local function json(method, path, body)
  local headers = {["Content-Type"] = "application/json"}
  if token then headers["Authorization"] = "Bearer " .. token end
  return wrk.format(method, path, headers, body)
end

local function get(path)
  return wrk.format("GET", path, {["Authorization"] = "Bearer " .. token})
end

local function answer(questionId)
  return string.format('{"questionId":%s,"selected":"%s"}', questionId, letters[math.random(#letters)])
end

request = function()
  counter = counter + 1
  if token == nil or counter % 500 == 0 then
    pending = "login"
    return json("POST", "/api/auth/login", string.format(
      '{"email":"%s","password":"%s","trustedDeviceToken":null,"deviceName":"soak","deviceType":"linux"}',
      email, password))
  end
  if counter % 2 == 1 then
    if examId and #questions > 0 then
      pending = "exam answer"
      return json("POST", "/api/exams/" .. examId .. "/answers", answer(table.remove(questions, 1)))
    end
    pending = "exam"
    return json("POST", "/api/exams", '{"category":"B","mode":"simulare"}')
  end
  if counter % 6 == 0 then
    pending = "progress"
    return get("/api/me/progress/B")
  end
  if learning then
    pending = "learning answer"
    local id = learning
    learning = nil
    return json("POST", "/api/learning/B/answers", answer(id))
  end
  pending = "learning next"
  return get("/api/learning/B/next")
end

response = function(status, headers, body)
  if status < 200 or status > 299 then
    if printed < 5 then
      printed = printed + 1
      io.write(string.format("%s: %d %s\n", pending, status, body:sub(1, 200)))
    end
    return
  end
  if pending == "login" then
    token = body:match('"accessToken":"([^"]+)"')
  elseif pending == "exam" then
    examId = body:match('"finished":%a+,"id":(%d+)')
    questions = {}
    for id in body:gmatch('{"question":{"id":(%d+)') do table.insert(questions, id) end
  elseif pending == "exam answer" then
    if body:find('"finished":true', 1, true) then questions = {} end
  elseif pending == "learning next" then
    learning = body:match('{"question":{"id":(%d+)')
  end
end

done = function(summary, latency, requests)
  io.write(string.format("requests: %d, non-2xx: %d, time-outs: %d, socket errors: %d\n",
    summary.requests, summary.errors.status, summary.errors.timeout,
    summary.errors.connect + summary.errors.read + summary.errors.write))
end
