// What players share: the lobby (every logged-in player's avatar, its walks, name and avatar
// changes), chat lines and emotes pushed to everyone in the lobby (the sender included), friends
// and their invitations, and the notices. Friendships live in the database; the lobby is the
// sockets that entered it since they connected.
'use strict';

const { Code } = require('./codes');
const { refuse } = require('./game');

const CHAT_INTERVAL_MS = 1000;

const HANDLERS = {
  EnterLobbyReq: 'enterLobby',
  MoveAvatarReq: 'move',
  ChatReq: 'chat',
  SendEmoteReq: 'emote',
  GetFriendListReq: 'friendList',
  GetFriendInvitationListReq: 'invitationList',
  SendFriendInvitationReq: 'invite',
  AcceptFriendInvitationReq: 'accept',
  RejectFriendInvitationReq: 'reject',
  RemoveFriendReq: 'removeFriend',
};

const ok = (body = {}) => ({ code: Code.Ok, body });

class Social {
  // hooks.push(socket, spec) and hooks.notify(userId, spec) send pushes once the request's
  // transaction is done; hooks.peers(userId) names the players the user is in a battle with,
  // hooks.socketsOf(userId) a user's logged-in sockets.
  constructor(db, game, { push, notify, peers = () => [], socketsOf = () => [], now = Date.now }) {
    this.db = db;
    this.game = game;
    this.push = push;
    this.notify = notify;
    this.peers = peers;
    this.socketsOf = socketsOf;
    this.now = now;
    this.lobby = new Map();    // socket id -> { socket, userId }
    this.lastChat = new Map(); // user id -> { time, text } of the last line
  }

  static handles(name) {
    return Object.hasOwn(HANDLERS, name);
  }

  handle(socket, user, name, body) {
    return this[HANDLERS[name]](socket, user, body);
  }

  // ---- Lobby ----

  avatar(socket, user) {
    return { id: user.id, socketId: socket.id, name: user.name, type: user.avatar, rank: this.game.standing(user.id).rank, inBattle: false };
  }

  // Pushes to every socket in the lobby but one.
  toLobby(spec, except = null) {
    for (const { socket } of this.lobby.values()) {
      if (socket.id !== except) this.push(socket, spec);
    }
  }

  enterLobby(socket, user) {
    const entering = !this.lobby.has(socket.id);
    this.lobby.set(socket.id, { socket, userId: user.id });
    const avatars = [...this.lobby.values()].map((entry) => this.avatar(entry.socket, this.db.user(entry.userId)));
    this.push(socket, { name: 'LobbyEnterNotify', body: { avatars } });
    if (entering) this.toLobby({ name: 'AvatarEnterNotify', body: { avatar: this.avatar(socket, user) } }, socket.id);
    return ok();
  }

  // A socket that closed leaves the lobby; pushed at once, since no request waits.
  leave(socket) {
    if (!this.lobby.delete(socket.id)) return;
    this.toLobby({ name: 'AvatarLeaveNotify', body: { socketId: socket.id } });
  }

  move(socket, user, { x = 0, y = 0 }) {
    if (!Number.isFinite(x) || !Number.isFinite(y)) refuse(Code.InternalError, 'the walk target is no point');
    if (this.lobby.has(socket.id)) this.toLobby({ name: 'AvatarMoveNotify', body: { id: socket.id, x, y } }, socket.id);
    return ok();
  }

  // The client builds these two for its own change; the others learn them here.
  nameChanged(socket, user) {
    this.toLobby({ name: 'AvatarNameChangeNotify', body: { id: user.id, name: user.name } }, socket.id);
  }

  avatarChanged(socket, user) {
    this.toLobby({ name: 'AvatarChangeNotify', body: { id: user.id, socketId: socket.id, avatar: user.avatar } }, socket.id);
  }

  // The sender, everyone in the lobby and those of the given users, each socket once.
  audience(socket, userIds = []) {
    const sockets = new Map([...this.lobby.values()].map((entry) => [entry.socket.id, entry.socket]));
    sockets.set(socket.id, socket);
    for (const userId of userIds) for (const other of this.socketsOf(userId)) sockets.set(other.id, other);
    return [...sockets.values()];
  }

  chat(socket, user, { msg }) {
    const text = String(msg ?? '').trim();
    if (!text) refuse(Code.NotAllowedText, 'the line is empty');
    if ([...text].length > (this.game.balance.common.maxChatLength ?? 80)) refuse(Code.NotAllowedText, 'the line is too long');
    const now = this.now();
    const last = this.lastChat.get(user.id);
    if (last && now - last.time < CHAT_INTERVAL_MS) {
      // The lobby says the self-introduction after each of its entries, and it may enter twice
      // in a row at login: the same line again is taken, and shown once.
      if (last.text === text) return ok();
      refuse(Code.TooFastRequest);
    }
    this.lastChat.set(user.id, { time: now, text });
    const log = { id: user.id, rank: this.game.standing(user.id).rank, name: user.name, avatar: user.avatar, msg: text, time: now };
    for (const target of this.audience(socket)) this.push(target, { name: 'ChatNotify', body: { log } });
    return ok();
  }

  // A basic emote or one the player owns; shown in the lobby and to the players of a battle.
  emote(socket, user, { type }) {
    const known = (this.game.balance.doc.emotes ?? []).find((emote) => emote.type === type);
    const owned = this.db.record(user.id, 'emotes', []).some((emote) => emote.type === type);
    if (!known || (!known.basic && !owned)) refuse(Code.InternalError, `emote ${type} is not the player's`);
    const spec = { name: 'EmoteNotify', body: { userId: user.id, type } };
    for (const target of this.audience(socket, this.peers(user.id))) this.push(target, spec);
    return ok();
  }

  // ---- Friends ----

  friendMessage(userId) {
    const other = this.db.user(userId);
    return { userId, avatar: other.avatar, name: other.name, lastLoginTime: other.lastLoginTime ?? 0, lp: other.lp };
  }

  friendList(socket, user) {
    return ok({ friends: this.db.friends(user.id).map((friend) => this.friendMessage(friend.userId)) });
  }

  invitationList(socket, user) {
    return ok({ invitations: this.db.invitationsTo(user.id).map((invitation) => ({ ...this.friendMessage(invitation.fromId), created: invitation.created })) });
  }

  hasRoom(userId, code) {
    if (this.db.friends(userId).length >= (this.game.balance.common.maxFriendCount ?? 50)) refuse(code);
  }

  invite(socket, user, { targetName }) {
    const target = this.db.userByName(String(targetName ?? '').trim());
    if (!target) refuse(Code.UserNotFound);
    if (target.id === user.id) refuse(Code.TargetIsSelf);
    if (this.db.areFriends(user.id, target.id) || this.db.invitation(user.id, target.id)) refuse(Code.AlreadySentInvitation);
    this.hasRoom(user.id, Code.FriendSlotNotEnough);
    this.hasRoom(target.id, Code.TargetFriendSlotNotEnough);
    this.db.addInvitation(user.id, target.id, this.now());
    this.notify(target.id, { name: 'FriendInvitationNotify', body: { userId: user.id, userName: user.name } });
    return ok();
  }

  invitationFrom(user, senderId) {
    if (!this.db.invitation(senderId, user.id)) refuse(Code.InvitationNotFound);
  }

  accept(socket, user, { senderId }) {
    this.invitationFrom(user, senderId);
    this.hasRoom(user.id, Code.FriendSlotNotEnough);
    this.hasRoom(senderId, Code.TargetFriendSlotNotEnough);
    this.db.removeInvitation(senderId, user.id);
    this.db.removeInvitation(user.id, senderId);
    this.db.addFriends(user.id, senderId, this.now());
    this.notify(senderId, { name: 'FriendInvitationAcceptNotify', body: { userId: user.id, userName: user.name } });
    return ok({ senderId });
  }

  reject(socket, user, { senderId }) {
    this.invitationFrom(user, senderId);
    this.db.removeInvitation(senderId, user.id);
    return ok({ senderId });
  }

  removeFriend(socket, user, { friendId }) {
    if (!this.db.removeFriends(user.id, friendId)) refuse(Code.UserNotFound);
    return ok({ friendId });
  }
}

module.exports = { Social, CHAT_INTERVAL_MS };
